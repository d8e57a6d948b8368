// The year-end NSSA P4 of 10,000 employees paid 12 months each (nssa::runP4, the whole run: periods,
// employees, every history row of the year converted and accumulated, the text and its workbook)
// against a plain SELECT of the same QVTRAN rows, every column the run reads touched; the best of
// three runs of each, after one reading of the history. Prints the times and, last, "ratio <x>"
// (target: the P4 within 3x). NSSA_PHASES=1 also times the walk and the workbook alone.
//   bench_nssap4 [employees]
#include "benchfixture.h"
#include "platform/spreadsheet.h"
#include "returns/nssa/nssap4.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

namespace {

using benchfixture::number;
using benchfixture::timeIt;

} // namespace

// Seeds a scratch company, commits it, reads the history once untimed, then times the P4 run and
// the plain select in turn. The exit code reflects only whether the P4 succeeded with one line per
// employee; a poor ratio is printed but does not fail the program.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD) values ('ABC', 'Bench', 2025, 12)"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')"));
    for (int p = 1; p <= 12; ++p) {
        const QString payday = QStringLiteral("28/%1/2025").arg(p, 2, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3CROSSRATE) values ('ABC', 2025, ?, ?, 25)"),
                {p, payday});
        // The flag cycles with the period: N for 1, 4, 7 and 10, E for 2, 5, 8 and 11, A for 3, 6,
        // 9 and 12. The US$ amounts seeded below use the same remainder, so the two must change
        // together.
        db.exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2025, ?, ?)"),
                {p, p % 3 == 0 ? QStringLiteral("A") : p % 3 == 1 ? QStringLiteral("N") : QStringLiteral("E")});
    }
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1NSSANO, M1IDNO, "
                                                  "M1NEC) values ('ABC', ?, '001', ?, 'A', 'N123', '63-123456A78', 'E01')"));
        QSqlQuery& p = db.prepared(QStringLiteral("insert into QVPERSONAL (P6COMP, P6NUMBER, P6ETYPE) values ('ABC', ?, 'P')"));
        QSqlQuery& d = db.prepared(QStringLiteral("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START) values "
                                                  "('ABC', ?, '05/03/1980', '01/01/2020')"));
        QSqlQuery& t = db.prepared(QStringLiteral(
            "insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PAYDATE, T1NSSAE, T1NSSAC, T1NSSAI, T1USDNSSAE, T1USDNSSAC, "
            "T1SALARY, T1NETSAL, T1NSTSALARY) values ('ABC', ?, 2025, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Each employee gets one row in three tables and twelve in QVTRAN, all under the same
        // number(i) text, which is what ties them together.
        for (int i = 1; i <= employees; ++i) {
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.exec();
            p.bindValue(0, number(i));
            p.exec();
            d.bindValue(0, number(i));
            d.exec();
            // Spreads salaries over 1000 to 9999 without random numbers, so every run sees the
            // same data: employee 1 gets 1037, employee 250 gets 1000 + 9250 % 9000 = 1250.
            const double salary = 1000 + (i * 37 % 9000);
            for (int per = 1; per <= 12; ++per) {
                // k follows the order of the question marks; company and year are literals in the
                // statement and take no position. A column added there needs its bind at the same
                // place here.
                int k = 0;
                t.bindValue(k++, number(i));
                t.bindValue(k++, per);
                t.bindValue(k++, QStringLiteral("28/%1/2025").arg(per, 2, 10, QLatin1Char('0')));
                // 4.5 percent of salary, the same rate as the two percentages passed in the
                // options; a salary of 1037 gives 46.665.
                t.bindValue(k++, salary * 0.045);
                t.bindValue(k++, salary * 0.045);
                t.bindValue(k++, salary);
                // Only the E periods (2, 5, 8 and 11) carry US$ amounts; the others hold zero.
                t.bindValue(k++, per % 3 == 2 ? 5.0 : 0.0);
                t.bindValue(k++, per % 3 == 2 ? 5.0 : 0.0);
                t.bindValue(k++, salary);
                t.bindValue(k++, salary * 0.9);
                t.bindValue(k++, per % 3 == 2 ? 200.0 : 0.0);
                t.exec();
            }
        }
    }
    // Ends the seeding transaction here, so that the cost of the inserts stays out of the timings.
    db.commit();

    qv::nssa::P4Options o;
    o.comp = QStringLiteral("ABC");
    o.companyMode = QStringLiteral("E");
    o.year = 2025;
    o.current = false;
    o.currentPeriod = 12;
    o.fromPeriod = 0;
    o.toPeriod = 12;
    o.wholeYear = true;
    o.currency = QStringLiteral("Z");
    o.employeePercent = 4.5L;
    o.employerPercent = 4.5L;
    o.companyNssaNumber = QStringLiteral("12 345");
    o.csvPath = scratch.filePath(QStringLiteral("bench P4.csv"));

    long long rows = 0;
    auto plainSelect = [&] {
        // Reset on every call, so the printed count is that of one reading: 120,000 for 10,000
        // employees.
        rows = 0;
        QSqlQuery q = db.exec(QStringLiteral(
            "select t1number, t1period, t1paydate, t1nssae, t1nssac, t1nssai, t1usdnssae, t1usdnssac, t1salary, t1netsal, t1nstsalary, "
            "t1nststamt, t1shortdamt, t1shortudamt, t1backpaysal, t1usbackpay, t1usdlvepay, t1zwllvepay, t1regzwlallow, "
            "t1regusdallow, t1regbothallow from qvtran where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ?"),
            {o.comp, o.year, o.fromPeriod, o.toPeriod});
        double sum = 0;
        while (q.next()) {
            // Columns 0 to 2 are number, period and pay date; 3 to 20 are the amounts. Columns the
            // seeding left null convert to 0.
            for (int i = 3; i < 21; ++i)
                sum += q.value(i).toDouble();
            ++rows;
        }
        db.commit();
        // Every seeded row has a positive salary, so a zero sum means no row was read.
        if (sum == 0)
            std::printf("(no amounts)\n");
    };
    // Both read the same pages: the first reading of the history is done before either is timed.
    plainSelect();
    // The best of three of each: the machine's other work shows less.
    qv::nssa::P4Result result;
    // Start values far above any real time, so the first round always replaces them.
    double run = 1e300, select = 1e300;
    for (int i = 0; i < 3; ++i) {
        // result keeps the last round's output, which the workbook phase and the exit code use.
        run = std::min(run, timeIt([&] { result = qv::nssa::runP4(db, o); }));
        select = std::min(select, timeIt(plainSelect));
    }
    if (qEnvironmentVariableIsSet("NSSA_PHASES")) {
        // The commit is timed with the walk, as it is in the plain select.
        const double walk = timeIt([&] { qv::nssa::walkNssa(db, o); db.commit(); });
        std::printf("walk alone %.1f ms\n", walk);
        const QString csv = scratch.filePath(QStringLiteral("again.csv"));
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        f.write(result.text);
        // Closed before the conversion, so that buffered text is on disk when the file is read by
        // its path.
        f.close();
        QString error;
        const double xlsx = timeIt([&] { qv::csvToXlsx(csv, scratch.filePath(QStringLiteral("again.xlsx")), &error); });
        std::printf("workbook alone %.1f ms\n", xlsx);
    }
    // The temporary holding the failure text lives until printf returns, so its pointer stays
    // valid for the call.
    std::printf("employees %d, history rows %lld, P4 lines %d%s\n", employees, rows, result.lines,
                result.ok ? "" : (" FAILED: " + result.failure).toLocal8Bit().constData());
    std::printf("year-end P4 %.1f ms, plain select %.1f ms\n", run, select);
    std::printf("ratio %.2f\n", run / select);
    db.close();
    return result.ok && result.lines == employees ? 0 : 1;
}
