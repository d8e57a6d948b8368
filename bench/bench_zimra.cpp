// The ZIMRA year-end runs over 10,000 employees x 12 periods of both currencies (periods "E" at a
// rate of 25): the Complete YTD Totals with its spreadsheet (report 2), the ITF16 return from its
// work rows, and the year's TaRMS export (periods 1 to 12, check version: no template), each a
// whole run in one transaction, against plain SELECTs reading the same year-to-date and history
// rows (QVYTDALLOW, QVYTDDEDN, QVTRAN of the year) once each. Prints the times, the rows and the
// peak memory and, last, "ratio <x>" (the three runs / the plain reads; target: within 4x).
//   bench_zimra [employees]
#include "benchfixture.h"
#include "returns/zimra/zimraitf16.h"
#include "returns/zimra/zimratarms.h"
#include "returns/zimra/zimraytdtotals.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

using benchfixture::number;
using benchfixture::timeIt;
constexpr int kPeriods = 12;
// The seeding binds this year, but the QVCOMPANY and QVPARAM inserts spell 2025 out and the ITF16
// run date lies in the January after it, so a change here has to be carried there.
constexpr int kYear = 2025;

// Reads every row of the statement, touching each value, and returns the row count.
long long readAll(qv::Database& db, const QString& sql)
{
    long long rows = 0;
    // The company and the year are bound by position, so each statement passed in needs exactly
    // two placeholders, in that order.
    QSqlQuery q = db.exec(sql, {QStringLiteral("ABC"), kYear});
    const int columns = q.record().count();
    // The text lengths are summed so that the conversion of each value has a use and cannot be
    // dropped as dead work.
    double sink = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            sink += q.value(c).toString().size();
        ++rows;
    }
    // A sum of lengths is never below zero, so the row count is what comes back; the test only
    // makes the result depend on sink.
    return sink < 0 ? -1 : rows;
}

} // namespace

// Seeds one company, times the three runs one after the other on the same database, then times the
// plain reads. Each is timed once, not as the best of several, so the ratio varies more from one
// start to the next.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();

    // Period 13 is one past the twelve seeded, and the ITF16 and TaRMS options below repeat it as
    // their current period.
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAID) values ('ABC', 'Bench', 2025, 13, 'M')"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG122, P7TAXYEAR) values ('ABC', 'E', 2025)"));
    db.exec(QStringLiteral("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG52, Q1TINNUMBER) values ('ABC', '0', 'A', '2000123456')"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')"));
    // The earnings code 5 and, below, the deduction code 100 are the ones the control rows and the
    // year-to-date rows refer to; the codes have to agree in all these places.
    db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1REG) values ('ABC', 5, 'Housing', 'A', 'Y')"));
    db.exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1SHORT, D1TYPE) values ('ABC', 100, 'PAYE', 'PAYE', 'P')"));
    // The period rows stand under pay point 999, while the employees belong to 001. Each period
    // gets the same cross rate of 25 and one control row naming codes 5 and 100.
    for (int p = 1; p <= kPeriods; ++p) {
        db.exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', ?, ?, 'E')"),
                {kYear, p});
        db.exec(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3CROSSRATE, C3CURRENCY, C3MONTH, C3SEM) values "
                               "('ABC', ?, ?, 25, 'E', ?, '1')"),
                {kYear, p, p});
        db.exec(QStringLiteral("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6ACODE, C6AMONEY, C6DCODE, "
                               "C6DMONEY) values ('ABC', '999', ?, ?, 1, 5, 'Y', 100, 'N')"),
                {kYear, p});
    }
    QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1SURNAME, M1FIRST, M1TINNO, "
                                              "M1IDNO, M1CURRENT, M1ZPERIODS, M1UPERIODS) values ('ABC', ?, '001', 'Moyo', 'Moyo', "
                                              "'Tendai', ?, ?, 'Y', 0, 12)"));
    QSqlQuery& d = db.prepared(QStringLiteral("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START) values ('ABC', ?, "
                                              "'05/03/1960', '15/01/2020')"));
    QSqlQuery& pm = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5FMEDAID) values ('ABC', '001', ?, 'N')"));
    QSqlQuery& a = db.prepared(QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1AMT, "
                                              "Y1MONEY, Y1SEM) values ('ABC', ?, ?, ?, ?, ?, ?, ?, '1')"));
    QSqlQuery& y = db.prepared(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT, "
                                              "Y2SEM) values ('ABC', ?, ?, ?, 3, 100, ?, '1')"));
    QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL, T1NSTSALARY, "
                                              "T1PENSIONE, T1PENUE, T1NSSAE, T1USDNSSAE) values ('ABC', ?, ?, ?, ?, ?, 20, 2, 10, 1)"));
    // Each employee gets 3 single rows and, for each period, 2 earnings, 1 deduction and 1 history
    // row. The last three kinds make 48 rows, so 10,000 employees give the plain reads 480,000
    // rows to go through.
    for (int i = 1; i <= employees; ++i) {
        const QString n = number(i);
        m.bindValue(0, n);
        // Both numbers are built from i and so differ between employees: employee 1 has 2000000001
        // and 63-000001A78.
        m.bindValue(1, QString::number(2000000000LL + i));
        m.bindValue(2, QStringLiteral("63-%1A78").arg(i, 6, 10, QLatin1Char('0')));
        m.exec();
        d.bindValue(0, n);
        d.exec();
        pm.bindValue(0, n);
        pm.exec();
        for (int p = 1; p <= kPeriods; ++p) {
            // The remainder keeps salaries from 25000 to 33999 while varying them by employee and
            // period: employee 1 in period 1 has 37 + 101 = 138, so 25138.
            const double salary = 25000 + (i * 37 + p * 101) % 9000;
            // The first row is the salary under code 0 with money "N", the second 100 under code 5
            // with money "Y". The two tuples must have the same type for the list to compile, so
            // 100.0 has to stay a double.
            for (const auto& [seq, code, amount, money] : {std::tuple{1, 0, salary, "N"}, std::tuple{2, 5, 100.0, "Y"}}) {
                a.bindValue(0, n);
                a.bindValue(1, kYear);
                a.bindValue(2, p);
                a.bindValue(3, seq);
                a.bindValue(4, code);
                a.bindValue(5, amount);
                a.bindValue(6, QString::fromLatin1(money));
                a.exec();
            }
            y.bindValue(0, n);
            y.bindValue(1, kYear);
            y.bindValue(2, p);
            // A tenth of the salary, 2513.80 for the 25138 above. The sequence is fixed at 3 in
            // the statement, after the two earnings rows.
            y.bindValue(3, salary / 10);
            y.exec();
            t.bindValue(0, n);
            t.bindValue(1, kYear);
            t.bindValue(2, p);
            // The history row repeats the period's two earnings, the salary and the 100, so it
            // agrees with the year-to-date rows.
            t.bindValue(3, salary);
            t.bindValue(4, 100.0);
            t.exec();
        }
    }
    // The seeding is committed here, so none of its cost falls into the first timed run.
    db.commit();

    // Report 2 with its spreadsheet.
    qv::zimra::YtdTotalsOptions yo;
    yo.comp = QStringLiteral("ABC");
    yo.year = kYear;
    yo.fromPeriod = 1;
    yo.toPeriod = kPeriods;
    yo.companyMode = QStringLiteral("E");
    yo.spreadsheet = true;
    yo.csvPath = scratch.filePath(QStringLiteral("ABC YTD Totals.csv"));
    qv::zimra::YtdTotalsResult yr;
    // The result is assigned to a variable outside the lambda, because timeIt returns only the
    // milliseconds; the other two runs do the same.
    const double totals = timeIt([&] { yr = qv::zimra::runYtdTotals(db, yo); });

    // The ITF16 return from the work rows.
    qv::zimra::Itf16Options io;
    io.comp = io.companyCode = QStringLiteral("ABC");
    io.companyName = QStringLiteral("Bench");
    io.year = kYear;
    io.periodMode = QStringLiteral("E");
    io.bothCurrencyYear = true;
    // The same number as the Q1TINNUMBER seeded in QVQUEST.
    io.tinAtChoice = io.tinOnScreen = QStringLiteral("2000123456");
    // A fixed date, so the run is given the same input on whatever day the benchmark is started.
    io.runDate = QDate(2026, 1, 5);
    io.currentPeriod = 13;
    // An empty name yields the scratch folder's own path, so the return's files are removed with
    // it.
    io.folder = scratch.filePath(QString());
    qv::zimra::Itf16Result ir;
    const double itf16 = timeIt([&] { ir = qv::zimra::runItf16(db, io); });

    // The year's TaRMS export.
    qv::zimra::TarmsOptions to;
    to.comp = QStringLiteral("ABC");
    to.year = kYear;
    to.fromPeriod = 1;
    to.toPeriod = kPeriods;
    to.currentPeriod = 13;
    to.companyMode = to.viewMode = QStringLiteral("E");
    to.checkVersion = true;
    to.csvPath = scratch.filePath(QStringLiteral("ABC TaRMS.csv"));
    qv::zimra::TarmsResult tr;
    const double tarms = timeIt([&] { tr = qv::zimra::runTarms(db, to); });

    // The same rows read by plain SELECTs.
    long long rows = 0;
    const double plain = timeIt([&] {
        rows += readAll(db, QStringLiteral("select * from QVYTDALLOW where Y1COMP = ? and Y1YEAR = ?"));
        rows += readAll(db, QStringLiteral("select * from QVYTDDEDN where Y2COMP = ? and Y2YEAR = ?"));
        rows += readAll(db, QStringLiteral("select * from QVTRAN where T1COMP = ? and T1YEAR = ?"));
    });

    // The peak covers the process from its start, the seeding and the plain reads included, and
    // not the three runs alone. Linux gives it in KB.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // These counts are read after the last timing and so add nothing to the figures.
    const long long totalsRows = db.scalar(QStringLiteral("select count(*) from QVYTDTOTALS")).toLongLong();
    const long long p6Rows = db.scalar(QStringLiteral("select count(*) from QVP6")).toLongLong();
    // The return may come in several passes, so its records are added up before they are compared
    // with the employee count.
    int records = 0;
    for (const auto& p : ir.passes)
        records += p.records;
    std::printf("employees %d x %d periods: ytd totals %s (%d with rows, %lld lines), itf16 %s (%d TAX records, %lld P6 rows), "
                "tarms %s (%d lines)\n",
                employees, kPeriods, yr.ok ? "ok" : qPrintable(yr.failure), yr.employeesWithRows, totalsRows,
                ir.ok ? "ok" : qPrintable(ir.failure), records, p6Rows, tr.ok ? "ok" : qPrintable(tr.failure), tr.lines);
    std::printf("peak memory %ld KB\n", u.ru_maxrss);
    std::printf("ytd totals %.0f ms, itf16 %.0f ms, tarms %.0f ms; plain selects %.0f ms (%lld rows)\n", totals, itf16, tarms,
                plain, rows);
    // Plain reads shorter than a millisecond count as 1 ms, which avoids a division by zero and
    // keeps the ratio of a tiny company from running away.
    std::printf("ratio %.2f\n", (totals + itf16 + tarms) / std::max(plain, 1.0));
    // Success needs all three runs to report ok and exactly one ITF16 record and one TaRMS line
    // for each employee: the twelve periods make one line, not twelve. The ratio is printed but
    // not tested.
    return yr.ok && ir.ok && tr.ok && records == employees && tr.lines == employees ? 0 : 1;
}
