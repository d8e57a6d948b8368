// Compare File Balances over 10,000 employees and 52 weekly periods paid in both currencies
// (mode "E", so the transactions are summed period by period): the comparison of the three stores
// against the same stores' grouped sums run as plain statements. Prints the times and, last,
// "ratio <x>" (target: the comparison within 3x).
//   bench_comparebalances [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "repairs/balancecompare.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

using benchfixture::number;
using benchfixture::timeIt;

// Fills a scratch company with the same pay in three forms: transactions (QVTRAN), control lines
// (QVCONTROL) and year-to-date lines (QVYTDALLOW, QVYTDDEDN). The context is set up first, since
// the comparison is passed just the year and the periods. Once the rows are committed,
// compareBalances is timed, then five grouped statements over the same tables. The exit code
// depends on how many rows the comparison took in, not on its verdict or the ratio.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    const int periods = 52;
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
    // All 52 periods count as updated, so the company stands at period 53. The QVCOMPANY row below
    // repeats 2025 and 53 as literals and has to change along with these values.
    c.c2period = periods + 1;
    c.yearupdates = periods;
    c.p7flag122 = QStringLiteral("E");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAID, C2POWERON) values ('ABC', 'Bench', 2025, 53, 'W', 'N')"));
    db.exec(QStringLiteral("insert into QVQUEST (Q1COMP, Q1SEQ) values ('ABC', '0')"));
    db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1TYPE) values ('ABC', 14, 'A')"));
    db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1TYPE) values ('ABC', 30, 'B')"));
    // The amounts tie up with the lines written below: 1000 + 200 + 50 less 100, 40 and 20 gives
    // the T1NET of 1090, and the 30 in T1BEN stays out of it. An amount changed here has to change
    // in allow, dedn and rows too.
    QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1SALARY, T1NETSAL, T1ALLOWS, T1RTEARN, "
                                              "T1NSTSALARY, T1NSTEARN, T1BEN, T1PAYE, T1DEDNS, T1RTDEDNS, T1NSTDEDNS, T1ODEDNS, T1NET, T1STAMT, "
                                              "T1NSTSTAMT) values ('ABC', ?, 2025, ?, 1000, 1000, 200, 200, 50, 10, 30, 100, 40, 40, 0, 20, 1090, 0, 0)"));
    QSqlQuery& ya = db.prepared(QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1AMT) values "
                                               "('ABC', ?, 2025, ?, ?, ?, ?)"));
    QSqlQuery& yd = db.prepared(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT) values "
                                               "('ABC', ?, 2025, ?, ?, ?, ?)"));
    // With 10,000 employees this writes 520,000 rows to QVTRAN, 2,080,000 to QVYTDALLOW and
    // 1,560,000 to QVYTDDEDN.
    for (int i = 1; i <= employees; ++i) {
        const QString n = number(i);
        for (int p = 1; p <= periods; ++p) {
            t.bindValue(0, n);
            t.bindValue(1, p);
            t.exec();
            // Pairs of code and amount, equal to the transaction's columns: 0 to T1NETSAL, 14 to
            // T1ALLOWS, 100 to T1NSTSALARY and 30 to T1BEN.
            const int allow[][2] = {{0, 1000}, {14, 200}, {100, 50}, {30, 30}};
            int seq = 0;
            for (const auto& a : allow) {
                ya.bindValue(0, n);
                ya.bindValue(1, p);
                ya.bindValue(2, ++seq);
                ya.bindValue(3, a[0]);
                ya.bindValue(4, a[1]);
                ya.exec();
            }
            // These equal T1PAYE, T1DEDNS and T1ODEDNS. seq is not reset, so the deductions take 5
            // to 7 after the allowances' 1 to 4.
            const int dedn[][2] = {{100, 100}, {91, 40}, {4, 20}};
            for (const auto& d : dedn) {
                yd.bindValue(0, n);
                yd.bindValue(1, p);
                yd.bindValue(2, ++seq);
                yd.bindValue(3, d[0]);
                yd.bindValue(4, d[1]);
                yd.exec();
            }
        }
    }
    for (int p = 1; p <= periods; ++p) {
        db.exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2025, ?, 'E')"), {p});
        // Held as a double so that the products below are not bound by the range of int.
        const double e = employees;
        // One control line carries an allowance and a deduction side by side, each the amount per
        // employee times the headcount: code 0 gets 10,000,000 for 10,000 employees. There are
        // four allowances but three deductions, so the last line has zeros on its deduction side.
        const double rows[][4] = {{0, 1000 * e, 100, 100 * e}, {14, 200 * e, 91, 40 * e}, {100, 50 * e, 4, 20 * e}, {30, 30 * e, 0, 0}};
        int seq = 0;
        for (const auto& r : rows)
            db.exec(QStringLiteral("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6ACODE, C6AAMT, C6DCODE, C6DAMT) values "
                                   "('ABC', '999', 2025, ?, ?, ?, ?, ?, ?)"),
                    {p, ++seq, int(r[0]), r[1], int(r[2]), r[3]});
    }
    // Ends the filling before the clock starts, so its cost falls on neither time.
    db.commit();

    qv::BalanceComparison result;
    const double compareMs = timeIt([&] { result = qv::compareBalances(2025, 1, periods); });

    double sink = 0;
    const double direct = timeIt([&] {
        // Begins with the equals sign because each select stops at the name of its company column.
        // The first one becomes "where t1comp = 'ABC' and t1year = 2025 and t1period >= 1 and
        // t1period <= 52"; the 52 is a literal and has to follow periods.
        const QString range = QStringLiteral(" = 'ABC' and %1 = 2025 and %2 >= 1 and %2 <= 52");
        for (const QString& sql :
             {QStringLiteral("select t1period, count(t1net), sum(t1salary), sum(t1netsal), sum(t1stamt), sum(t1nststamt), sum(t1allows), "
                             "sum(t1nstsalary), sum(t1nstearn), sum(t1dedns), sum(t1nstdedns), sum(t1rtdedns), sum(t1nstben), sum(t1nstodedns), "
                             "sum(t1rtearn), sum(t1ben), sum(t1paye), sum(t1odedns) from qvtran where t1comp")
                  + range.arg(QStringLiteral("t1year"), QStringLiteral("t1period")) + QStringLiteral(" group by t1period"),
              QStringLiteral("select c6period, c6acode, sum(c6aamt) from qvcontrol where c6ppt = '999' and c6comp")
                  + range.arg(QStringLiteral("c6taxyear"), QStringLiteral("c6period")) + QStringLiteral(" group by c6period, c6acode"),
              QStringLiteral("select c6period, c6dcode, sum(c6damt) from qvcontrol where c6ppt = '999' and c6comp")
                  + range.arg(QStringLiteral("c6taxyear"), QStringLiteral("c6period")) + QStringLiteral(" group by c6period, c6dcode"),
              QStringLiteral("select y1period, y1allow, sum(y1amt) from qvytdallow where y1comp")
                  + range.arg(QStringLiteral("y1year"), QStringLiteral("y1period")) + QStringLiteral(" group by y1period, y1allow"),
              QStringLiteral("select y2period, y2dedn, sum(y2amt) from qvytddedn where y2comp")
                  + range.arg(QStringLiteral("y2year"), QStringLiteral("y2period")) + QStringLiteral(" group by y2period, y2dedn")}) {
            // Fetching every row makes the plain side pay for delivering its results too. Column 2
            // is a sum in all five statements.
            QSqlQuery q = db.exec(sql);
            while (q.next()) sink += q.value(2).toDouble();
        }
    });
    std::printf("employees %d, weekly periods %d, mode E; rows included %d, verdict %d (sink %.0f)\n", employees, periods,
                result.employeesIncluded, int(result.verdict), sink);
    std::printf("comparison %.0f ms, plain statements %.0f ms\n", compareMs, direct);
    std::printf("ratio %.2f\n", compareMs / std::max(direct, 1.0));
    // employeesIncluded is held against transactions, not people: 10,000 employees over 52 periods
    // must give 520,000.
    return result.employeesIncluded == employees * periods ? 0 : 1;
}
