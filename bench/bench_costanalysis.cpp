// The cost centre analysis over 10,000 employees in 100 cost centres: the updated-periods run over
// 12 periods of history (QVTRAN, QVYTDALLOW, QVYTDDEDN) and the current-period run (QVEARN, QVLESS,
// QVMTD, QVLOAN), each a whole run in one transaction with its posting, against one plain grouped
// SELECT per source reading the same rows and summing the same fields per cost centre. The runs never pause per row. Prints the times, the rows
// and the peak memory and, last, "ratio <x>" (the two runs / the plain grouped reads; target: within
// 3x).
//   bench_costanalysis [employees]
#include "benchfixture.h"
#include "exports/costanalysis.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

using benchfixture::number;
using benchfixture::timeIt;
// Fills a scratch company with pay history and current-period records spread over cost centres,
// then times two calls of runCostAnalysis and six plain grouped selects. Both calls share one
// options object and one result object, so the figures wanted from the first are copied out before
// the second starts. The cost centre of a row follows from the employee's number, which keeps
// master and history rows in step. A failed run ends the program with 1 before the selects;
// otherwise the exit code is 0 whatever the ratio.
constexpr int kPeriods = 12;
// The QVCOMPANY row in main spells out 2025 and period 12, and the pay dates name the same year,
// so they have to change together with these constants.
constexpr int kYear = 2025;
constexpr int kCentres = 100;

// The fields the runs sum from the history and the month-to-date records.
const char* const kTranFields[] = {"t1netsal", "t1nstsalary", "t1nststamt", "t1roundall", "t1nettime", "t1stime", "t1gross", "t1net",
                                   "t1fune", "t1pension2e", "t1pensione", "t1nssae", "t1nece", "t1medaide", "t1medaiddep", "t1union",
                                   "t1savings", "t1roundbf", "t1aids", "t1zwgadjust", "t1usdadjust", "t1usdnssac", "t1usdnecc",
                                   "t1nstmedaidc", "t1penuc", "t1func", "t1pension2c", "t1pensionc", "t1nssac", "t1necc", "t1medaidc",
                                   "t1lveallow", "t1wcif", "t1usdwcif"};
// The names go into the text of a select as they stand, so a misspelt one shows up when the
// statement runs, not when the program is built.
const char* const kMtdFields[] = {"m3netsal", "m3nstsal", "m3nststamt", "m3roundall", "m3nettime", "m3stqty", "m3gross", "m3net",
                                  "m3usdnssae", "m3usdnece", "m3nstmedaide", "m3umedaiddep", "m3penue", "m3fune", "m3pension2e",
                                  "m3negbf", "m3pensione", "m3nssae", "m3nece", "m3medaide", "m3medaiddep", "m3union", "m3savings",
                                  "m3negall", "m3roundbf", "m3usdunion", "m3nstnegall", "m3nstnegbf", "m3paye", "m3zwgadjust",
                                  "m3usdadjust", "m3usdnssac", "m3usdnecc", "m3nstmedaidc", "m3penuc", "m3func", "m3pension2c",
                                  "m3pensionc", "m3nssac", "m3necc", "m3medaidc", "m3lallowval", "m3lallowusdval", "m3lvepay",
                                  "m3mandev", "m3stds", "m3wcif", "m3usdwcif", "m3usdmandev", "m3usdstds"};

// Employees go round the centres by remainder, padded to two digits: 7 gives C07, 100 gives C00
// and 123 gives C23, each then put through costKey. QVCOST, QVMASTER and the history all take
// their key from here, so they match when grouped or joined.
QString centre(int i) { return qv::costs::costKey(QStringLiteral("C%1").arg(i % kCentres, 2, 10, QLatin1Char('0'))); }

// Runs a select, converts every column of every row to a number and returns the count of rows, so
// that the plain side bears the cost of fetching as well as of summing. Text that is no number
// simply adds 0.
long long readAll(qv::Database& db, const QString& sql, const QVariantList& binds)
{
    long long rows = 0;
    QSqlQuery q = db.exec(sql, binds);
    const int columns = q.record().count();
    double sink = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c) sink += q.value(c).toDouble();
        ++rows;
    }
    // The result is made to depend on sink so that the conversions above count as used; with the
    // amounts filled in here the answer is the row count.
    return sink < -1e300 ? -1 : rows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE) values ('ABC', 'Bench', 2025, 12, '31/12/2025')"));
    db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE) values ('ABC', 5, 'Housing', 'T')"));
    db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE) values ('ABC', 8, 'Overtime', 'O')"));
    db.exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1DESC) values ('ABC', 20, 'Union')"));
    db.exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1DESC) values ('ABC', 100, 'PAYE')"));
    for (int i = 0; i < kCentres; ++i)
        db.exec(QStringLiteral("insert into QVCOST (C1COMP, C1COST, C1DESC, C1DEPT) values ('ABC', ?, 'Centre', '    12')"), {centre(i)});
    db.exec(QStringLiteral("insert into QVCOST (C1COMP, C1COST, C1DESC) values ('ABC', 'zzzzzz', 'Totals')"));
    db.beginRun();   // the rows in one transaction (the prepared statements belong to it)
    QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1COST, M1PPT, M1CURRENT) values ('ABC', ?, ?, '001', 'Y')"));
    QSqlQuery& w = db.prepared(QStringLiteral("insert into QVMTD (M3COMP, M3NUMBER, M3NETSAL, M3SALARY, M3GROSS, M3PAYE, M3PENSIONE, M3PENSIONC, "
                                              "M3NET, M3NETTIME) values ('ABC', ?, 1000, 1000, 1150, 100, 50, 50, 990, 160)"));
    QSqlQuery& e = db.prepared(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', ?, ?, ?, ?, ?)"));
    QSqlQuery& l = db.prepared(QStringLiteral("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values ('ABC', ?, 1, 20, 10)"));
    QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1COST, T1PPT, T1NETSAL, T1SALARY, T1GROSS, "
                                              "T1NET, T1PENSIONE, T1PENSIONC, T1NETTIME) values ('ABC', ?, ?, ?, ?, '001', 1000, 1000, 1150, 990, 50, 50, 160)"));
    QSqlQuery& a = db.prepared(QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1AMT, Y1QTY, Y1COST, Y1PPT) "
                                              "values ('ABC', ?, ?, ?, ?, ?, ?, ?, ?, '001')"));
    QSqlQuery& y = db.prepared(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT, Y2COST, Y2PPT) "
                                              "values ('ABC', ?, ?, ?, ?, ?, ?, ?, '001')"));
    // Binds by position, so the values must come in the order of the statement's question marks. A
    // failed insert throws, which stops the benchmark before it can time half-filled tables.
    auto run = [](QSqlQuery& q, const QVariantList& v) {
        for (int i = 0; i < v.size(); ++i) q.bindValue(i, v[i]);
        if (!q.exec()) throw qv::queryError(q, QStringLiteral("bench insert"));
    };
    // Each employee gets 65 rows: 5 current ones and 5 for each of the 12 periods, which makes
    // 650,000 for 10,000 employees.
    for (int i = 1; i <= employees; ++i) {
        const QString n = number(i), c = centre(i);
        run(m, {n, c});
        // The fixed amounts agree with the lines that follow: 1000 + 100 housing + 50 overtime is
        // the gross of 1150, and less 100 PAYE, 50 pension and 10 union it is the net of 990.
        run(w, {n});
        run(e, {n, 1, 5, 100.0, 0.0});
        run(e, {n, 2, 8, 50.0, 2.0});
        run(l, {n});
        for (int p = 1; p <= kPeriods; ++p) {
            run(t, {n, kYear, p, c});
            run(a, {n, kYear, p, 1, 5, 100.0, 0.0, c});
            run(a, {n, kYear, p, 2, 8, 50.0, 2.0, c});
            // In the history PAYE is a deduction line with code 100, while for the current period
            // it stands in M3PAYE and QVLESS holds just the union line.
            run(y, {n, kYear, p, 1, 100, 100.0, c});
            run(y, {n, kYear, p, 2, 20, 10.0, c});
        }
    }
    // The prepared statements belong to the transaction that ends here, so every insert has to
    // come before this line.
    db.endRun(true);

    qv::costs::CostOptions o;
    o.comp = QStringLiteral("ABC");
    o.year = kYear;
    o.fromPeriod = 1;
    o.toPeriod = kPeriods;
    o.currentPeriod = kPeriods;
    o.payDate = QStringLiteral("31/12/2025");
    qv::costs::CostResult r;
    QString error;
    o.current = false;
    bool ok = true;
    // The call stands before "&& ok", here and in the second run, so that an earlier failure
    // cannot skip it and a failure of either run is still remembered.
    const double updated = timeIt([&] { ok = qv::costs::runCostAnalysis(db, o, r, &error) && ok; });
    const size_t updatedRows = r.rows.size();
    // Allowance 5 is the housing line; the history holds 100 x 12 x 10,000 = 12,000,000 of it for
    // the default number of employees. It must be read now, as r is handed to the next run.
    const double updatedTotal = double(r.total.codes[5].a1);
    // From here the same options select the current-period records, with the journal added to the
    // work being timed.
    o.current = true;
    o.journal = true;
    const double current = timeIt([&] { ok = qv::costs::runCostAnalysis(db, o, r, &error) && ok; });
    if (!ok) {
        std::printf("run failed: %s\n", qPrintable(error));
        return 1;
    }
    long long rows = 0;
    const QVariantList comp{QStringLiteral("ABC")};
    const double plain = timeIt([&] {
        // No year or period is asked for, because the history holds just the twelve periods that
        // the updated run covers. With 100 centres and two codes this gives 200 rows.
        rows += readAll(db, QStringLiteral("select y1cost, y1allow, sum(y1amt), sum(y1qty), count(*) from qvytdallow where y1comp = ? group by y1cost, y1allow"),
                        comp);
        rows += readAll(db, QStringLiteral("select y2cost, y2dedn, sum(y2amt), count(*) from qvytddedn where y2comp = ? group by y2cost, y2dedn"), comp);
        // The history and month-to-date fields the runs read, summed once per cost centre.
        QStringList tran;
        for (const char* f : kTranFields) tran << QStringLiteral("sum(%1)").arg(QLatin1String(f));
        rows += readAll(db, QStringLiteral("select t1cost, ") + tran.join(QStringLiteral(", ")) + QStringLiteral(" from qvtran where t1comp = ? group by t1cost"),
                        comp);
        // The QVEARN, QVLESS and QVMTD rows are written without a cost centre, so these three
        // selects fetch it from QVMASTER by company and number; the history rows carry their own.
        rows += readAll(db, QStringLiteral("select m.m1cost, e.e2allow, sum(e.e2amt), count(*) from qvearn e join qvmaster m on m.m1comp = e.e2comp "
                                           "and m.m1number = e.e2number where e.e2comp = ? group by m.m1cost, e.e2allow"),
                        comp);
        rows += readAll(db, QStringLiteral("select m.m1cost, l.l1dedn, sum(l.l1amt), count(*) from qvless l join qvmaster m on m.m1comp = l.l1comp "
                                           "and m.m1number = l.l1number where l.l1comp = ? group by m.m1cost, l.l1dedn"),
                        comp);
        QStringList mtd;
        // The prefix ties each field to QVMTD, which is joined with QVMASTER under the names w and
        // m.
        for (const char* f : kMtdFields) mtd << QStringLiteral("sum(w.%1)").arg(QLatin1String(f));
        rows += readAll(db, QStringLiteral("select m.m1cost, ") + mtd.join(QStringLiteral(", "))
                                + QStringLiteral(" from qvmtd w join qvmaster m on m.m1comp = w.m3comp and m.m1number = w.m3number where w.m3comp = ? "
                                                 "group by m.m1cost"),
                        comp);
    });
    // The peak is that of the whole process up to this point, filling the tables and the plain
    // selects included, not of the analysis alone.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("employees %d x %d periods, %d cost centres: updated run %zu rows (housing %.2f), current run with journal %zu rows, %d journal lines\n",
                employees, kPeriods, kCentres, updatedRows, updatedTotal, r.rows.size(), r.journalLines);
    std::printf("peak memory %ld KB\n", u.ru_maxrss);
    std::printf("updated run %.0f ms (%.3f ms per employee), current run %.0f ms; plain grouped selects %.0f ms (%lld rows)\n", updated,
                updated / std::max(employees, 1), current, plain, rows);
    // Both runs together are set against all six selects: 900 ms and 600 ms over 500 ms print as
    // 3.00. The floor of 1 ms keeps a very small data set from dividing by almost nothing.
    std::printf("ratio %.2f\n", (updated + current) / std::max(plain, 1.0));
    return 0;
}
