// The standard spreadsheet file of the employees' master details (layout 2 of "Standard Excel
// Files", exports/stdlayouts.h: the employees of the ranges, their master, personal, dates and
// money rows, written through the report engine's spreadsheet output) for 10,000 employees,
// against one plain SELECT of the same rows written straight as CSV lines. Both files must hold a
// line per employee. Each side is timed three times and its best run kept. Prints the times and,
// last, "ratio <x>" (target: within 3x).
//   bench_stdmaster [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "exports/stdlayouts.h"

#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

using benchfixture::number;
using benchfixture::timeIt;

// Gives each employee exactly one row in each of the five staff tables, all under 'ABC' and the
// same number. Both checks in main rest on this: straight() joins on those keys, so a missing
// QVMASTER or QVPMASTER row would drop a line and a second row under one key would add one.
void addStaff(qv::Database& db, int employees)
{
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Farm')"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '002', 'Office')"));
    for (int i = 1; i <= employees; ++i) {
        const QString n = number(i);
        // Odd numbers go to 001 and even ones to 002, so employee 7 is in 001 and employee 8 in
        // 002. The same value goes into M1PPT and P5PPT, which keeps the two masters in step.
        const QString ppt = i % 2 ? QStringLiteral("001") : QStringLiteral("002");
        db.exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1SALARY, M1DAYS, M1SEX, M1IDNO, M1JOB, "
                               "M1COST, M1GRADE, M1PMETHOD, M1BANK, M1BRANCH, M1ACNO, M1CURRENT, M1ABSENT, M1ENDYR, M1ENDDM) "
                               "values ('ABC', ?, ?, ?, 'Tendai', ?, 26, 'M', ?, 'Clerk', 'C1', 'G2', 'B', 12, 34, ?, 'Y', 'N', 0, 0)"),
                {n, ppt, QStringLiteral("Moyo %1").arg(i), 1000 + i, QStringLiteral("63-%1").arg(i), QStringLiteral("AC%1").arg(i)});
        db.exec(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5CURRENT, P5ENDYR, P5ENDDM, P5ABSENT) "
                               "values ('ABC', ?, ?, ?, 'Tendai', 'Y', 0, 0, 'N')"),
                {ppt, n, QStringLiteral("Moyo %1").arg(i)});
        db.exec(QStringLiteral("insert into QVPERSONAL (P6COMP, P6NUMBER, P6CELL, P6ADDR1, P6KIN) values ('ABC', ?, '0771234567', '1 Main Rd', 'Rudo')"),
                {n});
        db.exec(QStringLiteral("insert into QVDATES (D3COMP, D3NUMBER, D3START, D3BIRTH) values ('ABC', ?, '01/02/2020', '05/06/1990')"), {n});
        db.exec(QStringLiteral("insert into QVMONEY (M2COMP, M2NUMBER, M2TAXAMT) values ('ABC', ?, 0)"), {n});
    }
    // The inserts are committed here, before either side is timed, so their cost falls in neither
    // result.
    db.commit();
}

// The plain side: one SELECT of the same columns, each row written as a quoted CSV line.
int straight(qv::Database& db, const QString& path)
{
    QFile f(path);
    // The -1 can never equal the employee count, which is at least zero, so main reports a file
    // that would not open as a failure.
    if (!f.open(QIODevice::WriteOnly)) return -1;
    // The stream is declared after the file and so is destroyed first, which flushes its buffered
    // text while the file is still open.
    QTextStream out(&f);
    // QVPMASTER drives the query and QVMASTER must match, while the other tables are left joined
    // so that an employee without such a row still gets a line, with empty cells.
    QSqlQuery q = db.exec(QStringLiteral(
        "select M1PPT, P1DESC, M1NUMBER, M1NAME, M1FIRST, M1MINWAGE, M1SALARY, M1DAYS, M1SEX, M1MEDAIDNO, M1IDNO, M1JOB, M1COST, M1GRADE, "
        "M1INITS, M1NSSANO, M1NECNO, M1PENSIONNO, P6CELL, M1PMETHOD, M1BANK, M1BRANCH, M1ACNO, P6PHONE, P6PASSPORT, P6LICENCE, P6LDATE, "
        "P6LEXPIRY, D3BIRTH, D3START, D3END, D3SERVICEDATE, D3AGE, D3WORKED, P6ETYPE, D3STARTPENSION, P6MSTAT, P6SPOUSE, P6KIDS, P6ADDR1, "
        "P6ADDR2, P6ADDR3, P6ADDR4, P6POSTCODE, P6KIN, P6COMMENT, M1ATYPE, M1TAXIND, M2TAXAMT, M1OTHERJOB, M1NSSAFL, M1PENFL, M1PAYNEC, "
        "M1UNIONFL, M1BLIND, M1DISABLED, M1ABSENT, M1NEC, M1PAYMEDAID, M1MEDAID, M1MSCHEME, M1SELF from QVPMASTER "
        "join QVMASTER on M1COMP = P5COMP and M1NUMBER = P5NUMBER left join QVPPT on P1COMP = M1COMP and P1PPT = M1PPT "
        "left join QVPERSONAL on P6COMP = M1COMP and P6NUMBER = M1NUMBER left join QVDATES on D3COMP = M1COMP and D3NUMBER = M1NUMBER "
        "left join QVMONEY on M2COMP = M1COMP and M2NUMBER = M1NUMBER where P5COMP = ? and M1CURRENT = 'Y' order by P5PPT, P5NUMBER"),
                          {QStringLiteral("ABC")});
    int lines = 0;
    // Must equal the number of columns in the SELECT above: a column added there is not written
    // until this grows too.
    const int n = 62;
    while (q.next()) {
        QStringList cells;
        cells.reserve(n);
        // A null column becomes an empty string and is written as a pair of quotes, so each line
        // keeps its 62 cells. Trimming removes the padding that fixed-width CHAR columns carry.
        for (int i = 0; i < n; ++i) cells << QLatin1Char('"') + q.value(i).toString().trimmed() + QLatin1Char('"');
        out << cells.join(QLatin1Char(',')) << "\r\n";
        ++lines;
    }
    return lines;
}

// Counts line feeds, so a "\r\n" ending counts once and a last line without an ending is not
// counted. A file that cannot be opened gives -1, which matches no expected count.
int linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return int(f.readAll().count('\n'));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first. With "offscreen" the bench runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany company;
    qv::Database& db = company.db();
    benchfixture::addYearEndCompany(db);
    qv::Context& c = qv::ctx();
    c.c2name = QStringLiteral("Bench");
    c.c2paydate = QStringLiteral("25/12/2025");
    addStaff(db, employees);

    // Starts above any real time, so the first round always replaces it.
    double layoutBest = 1e300, straightBest = 1e300;
    // The two sides take turns within each round, and each round writes its own files, so no run
    // overwrites the output of an earlier one.
    for (int r = 0; r < 3; ++r) {
        qv::StdLayoutOptions o;
        o.layout = 2;
        o.year = 2025;
        o.path = company.filePath(QStringLiteral("master%1.csv").arg(r));
        o.program = QStringLiteral("Toskane");
        o.version = QStringLiteral("Version 1");
        o.periodCaption = QStringLiteral("Pay Date 25/12/2025");
        o.runDate = QStringLiteral("26/12/2025");
        o.runTime = QStringLiteral("10:00");
        qv::StdLayoutRun run;
        bool ran = false;
        // Only the call itself is timed; counting the lines of the file happens after the clock
        // has been read.
        layoutBest = std::min(layoutBest, timeIt([&] { ran = qv::runStdLayout(o, run); }));
        // The heading and caption lines, then a line per employee.
        if (!ran || run.employees != employees || linesOf(o.path) != employees + 2) {
            std::fprintf(stderr, "FAILED: the master file listed %d employees in %d lines\n", run.employees, linesOf(o.path));
            return 1;
        }
        const QString plain = company.filePath(QStringLiteral("plain%1.csv").arg(r));
        int lines = 0;
        straightBest = std::min(straightBest, timeIt([&] { lines = straight(db, plain); }));
        if (lines != employees) {
            std::fprintf(stderr, "FAILED: the plain SELECT wrote %d lines\n", lines);
            return 1;
        }
    }
    std::printf("employees %d; master file %.0f ms, plain SELECT %.0f ms\n", employees, layoutBest, straightBest);
    // The divisor is held at 1 ms or more, so a tiny plain time cannot inflate the ratio: 30 ms
    // against 0.4 ms prints 30.00, not 75.00. The ratio is only printed and does not change the
    // exit code.
    std::printf("ratio %.2f\n", layoutBest / std::max(straightBest, 1.0));
    return 0;
}
