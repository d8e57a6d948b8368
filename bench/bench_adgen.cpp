// Changes to many employees at once over 10,000 employees: a standard allowance for everyone
// (allowance generation, option 1) and a 10 % salary increase, each one run under the major-run
// lock, against writing the same rows with prepared bound statements in one transaction.
// Prints the times and, last, "ratio <x>" (target: the runs within 3x). Fails when a run fails or
// leaves another allowance or salary than it was asked for on any employee.
//   bench_adgen [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "input/adgen.h"
#include "input/incrbasic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using benchfixture::number;
using benchfixture::timeIt;

} // namespace

// Each run goes first and is checked before its plain counterpart writes the same rows, because
// the plain writes replace what the check looks for. A failure only sets a flag, so the remaining
// passes and the times still come out, and the exit status reports it at the end.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    // The SQL literals below repeat this company code, so a change here has to be made in them as
    // well.
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = c.viewyear = 2025;
    c.p7flag43 = QStringLiteral("N");
    c.p7flag122 = QStringLiteral("N");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2POWERON) values ('ABC', 'Bench', 2025, 3, 'N')"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG87) values ('ABC', 'Y')"));
    db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values ('ABC', 41, 'Bonus', 'T', 0)"));
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PPT, M1STATUS, M1ABSENT, M1ENDYR, "
                                                  "M1ENDDM, M1MINWAGE, M1SALARY, M1RATE, M1DAYS) values "
                                                  "('ABC', ?, 'Employee', '  1', 'N', 'N', 0, 0, 'N', 1000, 50, 20)"));
        // The pay point is '  1' with two leading blanks, and the plain salary update further down
        // matches it literally. Salary and rate start equal to those in QVMASTER, so one expected
        // figure serves both tables.
        QSqlQuery& p = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5SALARY, P5RATE) values "
                                                  "('ABC', '  1', ?, 1000, 50)"));
        for (int i = 1; i <= employees; ++i) {
            m.bindValue(0, number(i));
            m.exec();
            p.bindValue(0, number(i));
            p.exec();
        }
    }
    // Ends the set-up transaction here, so that its commit is not counted in the first timed run.
    db.commit();

    qv::AdgenRequest allowance;
    allowance.option = 1;
    allowance.code = 41;
    allowance.amount = 75;
    bool failed = false;
    // The employees whose stored rows hold what `sql` counts, against all of them.
    auto expect = [&](const char* what, const char* sql) {
        const int n = db.scalar(QString::fromLatin1(sql)).toInt();
        // Closes the transaction the count was read in, before the next timed pass begins.
        db.commit();
        // Too many rows fail as well as too few: with 10,000 employees both 9,999 and 10,001 are
        // errors.
        if (n != employees) {
            std::fprintf(stderr, "failed: %s on %d of %d employees\n", what, n, employees);
            failed = true;
        }
    };
    const double adgen = timeIt([&] {
        if (!qv::runAdgen(allowance).ran) {
            std::printf("allowance run failed\n");
            failed = true;
        }
    });
    // Has to come before the plain pass, which writes the same code and amount and would satisfy
    // this count by itself.
    expect("the allowance", "select count(*) from QVEARN where E2COMP = 'ABC' and E2ALLOW = 41 and E2AMT = 75");
    // The run has left a row for code 41 on each employee, so the plain pass deletes before it
    // inserts and ends with one row each. Preparing the statements and committing are inside the
    // timing.
    const double plainAllowance = timeIt([&] {
        QSqlQuery& del = db.prepared(QStringLiteral("delete from QVEARN where E2COMP = 'ABC' and E2NUMBER = ? and E2ALLOW = 41"));
        QSqlQuery& ins = db.prepared(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values "
                                                    "('ABC', ?, 1, 41, 0, 75)"));
        for (int i = 1; i <= employees; ++i) {
            del.bindValue(0, number(i));
            del.exec();
            ins.bindValue(0, number(i));
            ins.exec();
        }
        db.exec(QStringLiteral("update QVPARAM set P7FLAG87 = 'N' where P7COMP = 'ABC'"));
        db.commit();
    });

    qv::IncrRequest increase;
    // A percentage: 1000 becomes 1000 * 1.10 = 1100, the figure the check below looks for.
    increase.value = 10;
    const double incr = timeIt([&] {
        if (!qv::runIncrease(increase).ran) {
            std::printf("increase run failed\n");
            failed = true;
        }
    });
    // The join counts an employee only when both the master and the pay-master row hold 1100, so
    // an increase that reached just one table fails.
    expect("the increased salary", "select count(*) from QVMASTER m join QVPMASTER p on p.P5COMP = m.M1COMP and p.P5NUMBER = m.M1NUMBER "
                                   "where m.M1COMP = 'ABC' and m.M1SALARY = 1100 and p.P5SALARY = 1100");
    const double plainIncrease = timeIt([&] {
        QSqlQuery& m = db.prepared(QStringLiteral("update QVMASTER set M1SALARY = ?, M1RATE = ? where M1COMP = 'ABC' and M1NUMBER = ?"));
        QSqlQuery& p = db.prepared(QStringLiteral("update QVPMASTER set P5SALARY = ?, P5RATE = ? where P5COMP = 'ABC' and "
                                                  "P5PPT = '  1' and P5NUMBER = ?"));
        for (int i = 1; i <= employees; ++i) {
            // Both updates take salary, rate and number in the same order, which lets one loop
            // bind either; keep the parameters aligned when changing one.
            for (QSqlQuery* q : {&m, &p}) {
                // Differs from the 1100 already stored, so the update changes the salary instead
                // of writing back the same value.
                q->bindValue(0, 1331.0);
                q->bindValue(1, 66.55);
                q->bindValue(2, number(i));
                q->exec();
            }
        }
        db.exec(QStringLiteral("update QVPARAM set P7FLAG87 = 'N' where P7COMP = 'ABC'"));
        db.commit();
    });

    std::printf("employees %d\n", employees);
    std::printf("allowance: run %.1f ms, plain %.1f ms\n", adgen, plainAllowance);
    std::printf("increase:  run %.1f ms, plain %.1f ms\n", incr, plainIncrease);
    // The sums are compared, not the two ratios averaged: runs of 300 and 200 ms against plain
    // passes of 100 and 150 ms give 2.00. The ratio does not affect the exit status.
    std::printf("ratio %.2f\n", (adgen + incr) / (plainAllowance + plainIncrease));
    return failed ? 1 : 0;
}
