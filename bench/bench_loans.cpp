// The loan runs over 10,000 employees with two loans each: the import of 10,000 loan transaction
// lines ("YTD", the balances worked out again), the interest run and the cost-centre report (filled
// and drawn), each without progress pauses, against the same rows read and written by plain
// prepared statements in one transaction. Prints the times and, last, "ratio <x>" (target: the runs
// within 3x). With BENCH_STATEMENTS set each run's statements are counted and printed per
// employee (BENCH_STATEMENTS=<n> lists the n texts run most often); `--dump <file>` writes the loan,
// transaction and employee-mark rows the runs left and the report's pages, to compare two builds.
//   bench_loans [employees] [--dump file]
#include "benchdump.h"
#include "benchfixture.h"
#include "statementcount.h"
#include "common/context.h"
#include "input/loancostreport.h"
#include "input/loanimport.h"
#include "input/loaninterest.h"
#include "reports/engine/reportrender.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using benchfixture::number;
using benchfixture::timeIt;

} // namespace

// Builds a scratch company and its transaction file, times the three runs, then does comparable
// reads and writes with plain statements. The order matters: the interest run and the report work
// on the rows the import left, and the row count and the dump must come before the transactions
// are deleted for the plain part. Returns 0 when all three runs report success, 1 when one does
// not, and 2 when the dump file cannot be opened; the ratio does not affect the exit code.
int main(int argc, char** argv)
{
    // Must be set before the QGuiApplication is built, because Qt picks its platform plugin there;
    // offscreen lets the report be drawn without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    QString dumpPath;
    // Stops one short of the last argument so that argv[k + 1] exists; a trailing --dump with no
    // file name is ignored.
    for (int k = 1; k + 1 < argc; ++k)
        if (QByteArray(argv[k]) == "--dump") dumpPath = QString::fromLocal8Bit(argv[k + 1]);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    // The context is filled by hand. Its year, period, pay date and loan interest repeat what the
    // QVCOMPANY and QVPARAM rows below hold, so change both together.
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
    c.c2period = 3;
    c.c2paydate = QStringLiteral("31/03/2025");
    c.c2paid = QStringLiteral("M");
    c.c3finalfds = QStringLiteral("N");
    c.p7flag109 = QStringLiteral("N");
    c.p7flag106 = QStringLiteral("Y");
    c.p7flag122 = QStringLiteral("N");
    c.p7loanint = 12;
    c.q1flag46 = QStringLiteral("N");
    c.accesslevel = QStringLiteral("Y");
    c.absentmode = QStringLiteral("Y");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE, C2PAID, C2POWERON) values "
                           "('ABC', 'Bench', 2025, 3, '31/03/2025', 'M', 'N')"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG87, P7LOANINT) values ('ABC', 'Y', 12)"));
    db.exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1TYPE, D1DESC, D1NSTFLAG) values ('ABC', 501, 'C', 'Staff Loan', 'N')"));
    // Codes are zero-padded to three digits, C001 to C020, and must match the ones given to the
    // employees below.
    for (int k = 1; k <= 20; ++k)
        db.exec(QStringLiteral("insert into QVCOST (C1COMP, C1COST, C1DESC) values ('ABC', ?, ?)"),
                {QStringLiteral("C%1").arg(k, 3, 10, QLatin1Char('0')), QStringLiteral("Centre %1").arg(k)});
    QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PPT, M1COST, M1ENDYR, M1ABSENT, M1CURRENT) "
                                              "values ('ABC', ?, 'Employee', '  1', ?, 0, 'N', 'Y')"));
    QSqlQuery& l = db.prepared(QStringLiteral("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6ACNT, L6AMT, L6REPAY, L6BAL, L6TAXYEAR, "
                                              "L6DATE) values ('ABC', ?, ?, '501', 1000, 50, 1000, 2025, '01/01/2025')"));
    QByteArray csv = "Loan Transactions\nPay Point,Desc,Number,Surname,Loan,Date,Amount,Type,Refer,Period,Year,Desc,Comment,\n";
    for (int i = 1; i <= employees; ++i) {
        m.bindValue(0, number(i));
        // i % 20 + 1 stays within 1 to 20, so every employee has an existing cost centre: employee
        // 1 gets C002, 19 gets C020 and 20 gets C001.
        m.bindValue(1, QStringLiteral("C%1").arg(i % 20 + 1, 3, 10, QLatin1Char('0')));
        m.exec();
        for (int k = 1; k <= 2; ++k) {
            l.bindValue(0, number(i));
            // Loan numbers are stored right-justified to seven characters, so loan 1 is six spaces
            // and a 1. The plain statements further down must pad the same way or they would match
            // no loan.
            l.bindValue(1, QString::number(k).rightJustified(7));
            l.exec();
        }
        // One line per employee, for loan 1 alone, so 10,000 employees give 10,000 lines against
        // 20,000 loans. The loan number is unpadded here, and the reference and year columns are
        // left empty.
        csv += QStringLiteral("1,Head,%1,Employee,1,2025/02/28,50,R,,2,,Repayment,,\n").arg(number(i)).toLatin1();
    }
    // Committed before the runs so that the cost of writing the test data stays out of the
    // import's time.
    db.commit();
    const QString path = scratch.filePath(QStringLiteral("loans.csv"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(csv);
    f.close();

    // ---- the runs ----
    qv::LoanImportOptions io;
    io.taxyear = 2025;
    // Periods 1 to 2 take in the file's lines, which all carry period 2; the company itself stands
    // in period 3.
    io.fromperiod = 1;
    io.toperiod = 2;
    io.path = path;
    bool imported = false, interest = false, reported = false;
    auto* fb = qobject_cast<qv::FbDriver*>(db.sql().driver());
    // Tests that the variable is present, not its value, so an empty BENCH_STATEMENTS also turns
    // counting on.
    const bool counted = qEnvironmentVariableIsSet("BENCH_STATEMENTS");
    auto counting = [&](const char* what, const std::function<void()>& run) {
        // The counter is set up and printed outside the timeIt calls made within run, so neither
        // step adds to the measured milliseconds.
        qv::StatementCount count(counted ? fb : nullptr, what);
        run();
        count.print(employees);
    };
    double importMs = 0, interestMs = 0, reportMs = 0;
    counting("the import", [&] { importMs = timeIt([&] { imported = qv::importloantransactions(io); }); });
    qv::LoanInterestOptions lo;
    lo.percent = 12;
    counting("the interest run", [&] { interestMs = timeIt([&] { interest = qv::runinterest(lo); }); });
    qv::LoanCostReport rep;
    qv::LoanCostOptions co;
    co.option = QLatin1Char('A');
    counting("the report", [&] { reportMs = timeIt([&] { reported = qv::runloancost(co, QStringLiteral("F"), rep); }); });
    // Counted now because the table is emptied before the plain statements.
    const long long trans = db.scalar(QStringLiteral("select count(*) from QVLNTRAN")).toLongLong();
    if (!dumpPath.isEmpty()) {
        QFile out(dumpPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
        benchdump::dumpTable(out, db, QStringLiteral("QVLOAN"), QStringLiteral("L6COMP, L6NUMBER, L6LOANNO"));
        benchdump::dumpTable(out, db, QStringLiteral("QVLNTRAN"), QStringLiteral("L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE"));
        // Sorted by employee number so that the marks of two builds line up row for row.
        QSqlQuery q = db.exec(QStringLiteral("select m1number, m1flag1 from QVMASTER order by m1number"));
        out.write("== QVMASTER marks\n");
        while (q.next()) out.write((q.value(0).toString() + QLatin1Char('|') + q.value(1).toString()).toUtf8() + '\n');
        out.write("== report\n");
        for (int i = 0; i < int(rep.doc.pages.size()); ++i)
            out.write(qv::rep::pageLines(rep.doc, i).join(QLatin1Char('\n')).toUtf8() + '\n');
    }

    // ---- the same rows by plain statements ----
    db.exec(QStringLiteral("delete from QVLNTRAN"));
    // Ends the delete's transaction ahead of the clock, so the plain part starts with no loan
    // transactions and is not charged for removing them.
    db.commit();
    const double direct = timeIt([&] {
        // The import: each line's loan read, the transaction written; every balance read and written.
        QSqlQuery& has = db.prepared(QStringLiteral("select l6amt from QVLOAN where l6comp = 'ABC' and l6number = ? and l6loanno = ?"));
        QSqlQuery& ins = db.prepared(QStringLiteral("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5PERIOD, "
                                                    "L5TAXYEAR) values ('ABC', ?, ?, ?, ?, ?, ?, 2025)"));
        QSqlQuery& sum = db.prepared(QStringLiteral("select sum(l5amt) from QVLNTRAN where l5comp = 'ABC' and l5number = ? and l5loanno = ?"));
        QSqlQuery& upd = db.prepared(QStringLiteral("update QVLOAN set l6bal = ? where l6comp = 'ABC' and l6number = ? and l6loanno = ?"));
        // Works out every loan's balance from its transactions: two sums and two updates per
        // employee. It runs three times, once for each of the timed runs.
        auto balances = [&] {
            for (int i = 1; i <= employees; ++i)
                for (int k = 1; k <= 2; ++k) {
                    const QString loan = QString::number(k).rightJustified(7);
                    sum.bindValue(0, number(i));
                    sum.bindValue(1, loan);
                    sum.exec();
                    const double paid = sum.next() ? sum.value(0).toDouble() : 0;
                    upd.bindValue(0, 1000 - paid);
                    upd.bindValue(1, number(i));
                    upd.bindValue(2, loan);
                    upd.exec();
                }
        };
        for (int i = 1; i <= employees; ++i) {
            has.bindValue(0, number(i));
            has.bindValue(1, QStringLiteral("      1"));
            has.exec();
            // The row is fetched so that the read is paid for; its value is not used.
            has.next();
            ins.bindValue(0, number(i));
            ins.bindValue(1, QStringLiteral("      1"));
            ins.bindValue(2, QStringLiteral("2025/02/28"));
            ins.bindValue(3, QStringLiteral("R"));
            // Amount, type, date and period repeat the file's line, so this insert stands for the
            // transaction that line asks for.
            ins.bindValue(4, 50.0);
            ins.bindValue(5, 2);
            ins.exec();
        }
        balances();
        // The interest: one transaction per loan, its balance written.
        for (int i = 1; i <= employees; ++i)
            for (int k = 1; k <= 2; ++k) {
                ins.bindValue(0, number(i));
                ins.bindValue(1, QString::number(k).rightJustified(7));
                ins.bindValue(2, QStringLiteral("2025/03/31"));
                ins.bindValue(3, QStringLiteral("I"));
                // A fixed amount for every loan, not worked out here. It equals one month at 12
                // percent a year on loan 1's balance: 950 * 0.12 / 12 = 9.5.
                ins.bindValue(4, 9.5);
                ins.bindValue(5, 3);
                ins.exec();
            }
        balances();
        // The report: every loan read with its employee and cost centre, its balance worked out.
        QSqlQuery q = db.exec(QStringLiteral("select m.m1number, m.m1cost, c.c1desc, l.l6loanno, l.l6amt, l.l6repay from QVMASTER m join "
                                             "QVLOAN l on l.l6comp = m.m1comp and l.l6number = m.m1number left join QVCOST c on "
                                             "c.c1comp = m.m1comp and c.c1cost = m.m1cost where m.m1comp = 'ABC' order by m.m1cost, "
                                             "m.m1number"));
        double total = 0;
        while (q.next()) total += q.value(4).toDouble();
        // No transaction has changed since the last call, so the same balances are written again;
        // the call stands for the report's own balance work.
        balances();
        // Inside the timed block, so the plain time includes committing its writes.
        db.commit();
        (void)total;
    });
    const double runs = importMs + interestMs + reportMs;
    std::printf("employees %d, loans %d, transactions after the runs %lld, imported %s, interest %s, report %s (%d loans printed)\n",
                employees, employees * 2, trans, imported ? "yes" : "no", interest ? "yes" : "no", reported ? "yes" : "no", rep.loans);
    std::printf("import %.0f ms, interest %.0f ms, report %.0f ms, plain statements %.0f ms\n", importMs, interestMs, reportMs, direct);
    // The floor of 1 ms avoids dividing by zero or by a tiny time when very few employees are
    // asked for.
    std::printf("ratio %.2f\n", runs / std::max(direct, 1.0));
    return imported && interest && reported ? 0 : 1;
}
