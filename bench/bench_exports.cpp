// The exports over 10,000 employees: the earnings and deductions files for re-import (current run,
// ten earnings and ten deduction rows each) and the month-by-month PAYE layout (12 periods each),
// against plain SELECTs of the same rows written straight as the same CSV lines. The files must be
// equal byte for byte; the benchmark fails loudly when they are not. Prints each run's times and,
// last, "ratio <x>": the larger of the two medians over the runs (3 unless given; target: within 3x).
//   bench_exports [employees] [runs]
#include "benchfixture.h"
#include "common/amounts.h"
#include "common/formatting.h"
#include "reports/engine/sheetlayout.h"
#include "exports/reimportfiles.h"
#include "exports/stdlayouts.h"
#include "reports/engine/reportoutput.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using benchfixture::number;
using benchfixture::timeIt;

// Writes one company whose amounts follow from the employee's index, so a rerun gives the same
// rows. The prepared statements are held by reference through the loop, and a single commit at the
// end keeps the whole load in one go. QVCOST and QVMONEY get no rows, so the exports also meet
// employees without a cost centre or leave record.
void fill(qv::Database& db, int employees)
{
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE, C2PAID, C2POWERON) values "
                           "('ABC', 'Bench', 2025, 3, '31/03/2025', 'M', 'N')"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG87) values ('ABC', 'Y')"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head Office')"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  2', 'Mine')"));
    QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ENDYR, M1ABSENT, M1CURRENT, M1RATE, "
                                              "M1DAYS) values ('ABC', ?, ?, 'First', ?, 0, 'N', 'Y', ?, 26)"));
    QSqlQuery& pm = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME) values ('ABC', ?, ?, ?, 'First')"));
    QSqlQuery& mt = db.prepared(QStringLiteral("insert into QVMTD (M3COMP, M3NUMBER, M3SALARY, M3EARNINGS, M3GROSS, M3PAYE, M3NSSAE, M3NET) "
                                               "values ('ABC', ?, ?, 150, ?, 100.25, 35, ?)"));
    QSqlQuery& e = db.prepared(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', ?, ?, ?, ?, ?)"));
    QSqlQuery& l = db.prepared(QStringLiteral("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values ('ABC', ?, ?, ?, ?)"));
    QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PAYE) values ('ABC', ?, 2025, ?, ?)"));
    for (int i = 1; i <= employees; ++i) {
        // Every third employee goes to pay point 2, so order by pay point and number differs from
        // the order of insertion: employee 3 is listed after employee 4. Names repeat after 97
        // employees, so only the number identifies a row.
        const QString n = number(i), ppt = i % 3 ? QStringLiteral("  1") : QStringLiteral("  2"), name = QStringLiteral("Employee %1").arg(i % 97);
        m.bindValue(0, n);
        m.bindValue(1, name);
        m.bindValue(2, ppt);
        m.bindValue(3, 10 + i % 7);
        m.exec();
        pm.bindValue(0, ppt);
        pm.bindValue(1, n);
        pm.bindValue(2, name);
        pm.exec();
        // Gross is the salary plus the 150 of earnings written as a literal in the statement.
        // Employee 501 has salary 1001, gross 1151 and net 951.
        const double salary = 1000 + i % 500;
        mt.bindValue(0, n);
        mt.bindValue(1, salary);
        mt.bindValue(2, salary + 150);
        mt.bindValue(3, salary - 50);
        mt.exec();
        for (int k = 1; k <= 10; ++k) {
            e.bindValue(0, n);
            e.bindValue(1, k);
            e.bindValue(2, k + 10);
            e.bindValue(3, k % 2 ? 1.5 : 0.0);
            // Quarters are exact in binary and need at most two decimals. Employee 7 with k = 2
            // gets 50 + 1.75 = 51.75.
            e.bindValue(4, 25.0 * k + (i % 10) / 4.0);
            e.exec();
            l.bindValue(0, n);
            l.bindValue(1, k);
            l.bindValue(2, k + 20);
            l.bindValue(3, 5.5 * k);
            l.exec();
        }
        for (int p = 1; p <= 12; ++p) {
            t.bindValue(0, n);
            t.bindValue(1, p);
            // Here the cents are mostly not exact in binary, so the layout's rounding has work to
            // do: employee 137 in period 3 gets 30.37.
            t.bindValue(2, 10.0 * p + (i % 100) / 100.0);
            t.exec();
        }
    }
    db.commit();
}

// Quotes each cell and fills a short row up to width with empty quoted cells; cells beyond width
// are dropped. Two cells at width 3 give "a","b","" and a CR LF. The text is converted to code
// page 1252 only once the line is complete.
QByteArray csvLine(QStringList cells, qsizetype width)
{
    QString s;
    for (qsizetype i = 0; i < width; ++i) {
        if (i) s += QLatin1Char(',');
        s += QLatin1Char('"');
        if (i < cells.size()) s += cells[i];
        s += QLatin1Char('"');
    }
    return qv::rep::toCp1252(s) + "\r\n";
}

// A file that cannot be opened comes back as empty bytes, which same() refuses, so two missing
// files do not count as equal.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is flushed and closed when f goes out of scope, so the write falls within the caller's
// timing and bytesOf() then reads the complete file.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Built once, because m() runs for about a hundred cells per employee across the two files.
const QString kMask = QStringLiteral("###.##");
QString m(double v) { return qv::formatFloat(v, kMask); }

// The re-import files straight: the same two heading lines taken from the run's files (captions),
// the employees, their earnings and their deductions in one SELECT each.
void reimportStraight(qv::Database& db, const QString& earnPath, const QString& dednPath, const QByteArray& earnHead, const QByteArray& dednHead)
{
    // One employee's cells for both files. The arrays start at zero, so a sequence without a row
    // is still written, as a zero amount in its own column. a holds ten triples of code, quantity
    // and amount, d ten pairs of code and amount.
    struct L {
        QStringList id;
        std::array<double, 12> f{};
        std::array<double, 30> a{};
        std::array<double, 20> d{};
        std::array<double, 2> stime{};
        double lve = 0;
        std::array<double, 14> ded{};
    };
    std::vector<L> lines;
    // Maps the employee number to a position in lines. A position stays valid when the vector
    // grows and moves its elements, which a pointer would not.
    QHash<QString, size_t> at;
    // The left joins keep an employee who has no pay point, cost centre, leave or month-to-date
    // row; the missing columns then read as empty text or 0. The column order matters, since the
    // loop below picks values by position.
    QSqlQuery q = db.exec(QStringLiteral(
        "select P5PPT, P1DESC, P5NUMBER, M1NAME, M1COST, C1DESC, M1GRADE, M1IDNO, M1RATE, M1DAYS, M3SALARY, M3EARNINGS, M3BEN, M3GROSS, M3DEDNS, "
        "M3ODEDNS, M3PAYE, M3NSSAE, M3PENSIONE, M3NET, M2LVEALLOW, M3PENSIONC, M3PENSION2E, M3PENSION2C, M3NSSAC, M3MEDAIDE, M3MEDAIDC, M3NECE, "
        "M3NECC, M3UNION, M3LOANAMT, M3ROUNDALL, M3ROUNDBF, M1STIME, M1STAMT from QVPMASTER join QVMASTER on M1COMP = P5COMP and M1NUMBER = P5NUMBER "
        "left join QVPPT on P1COMP = P5COMP and P1PPT = P5PPT left join QVCOST on C1COMP = P5COMP and C1COST = P5COST "
        "left join QVMONEY on M2COMP = P5COMP and M2NUMBER = P5NUMBER left join QVMTD on M3COMP = P5COMP and M3NUMBER = P5NUMBER "
        "where P5COMP = 'ABC' and P5NUMBER <> '99999' order by P5PPT, P5NUMBER"));
    while (q.next()) {
        L l;
        // Pay point and number are cut to their fixed widths of 3 and 5 but not trimmed, because
        // leading blanks are part of the value: "  1" must not become "1". The other six texts are
        // trimmed.
        for (int i = 0; i < 8; ++i) l.id << (i == 0 ? q.value(i).toString().left(3) : i == 2 ? q.value(i).toString().left(5) : q.value(i).toString().trimmed());
        for (int i = 0; i < 12; ++i) l.f[size_t(i)] = q.value(8 + i).toDouble();
        l.lve = q.value(20).toDouble();
        // Columns 21 to 32, so ded[0] is M3PENSIONC and ded[11] is M3ROUNDBF. The employee's own
        // pension and NSSA are not here but in f[10] and f[9], from columns 18 and 17.
        for (int i = 0; i < 12; ++i) l.ded[size_t(i)] = q.value(21 + i).toDouble();
        l.stime = {q.value(33).toDouble(), q.value(34).toDouble()};
        // Must come before the push_back, while the size is still the index the new element will
        // get.
        at.insert(l.id[2], lines.size());
        lines.push_back(l);
    }
    // No sorting is needed, since E2SEQ alone decides where a row lands.
    for (QSqlQuery e = db.exec(QStringLiteral("select E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT from QVEARN where E2COMP = 'ABC'")); e.next();) {
        const int s = e.value(1).toInt();
        // A sequence outside 1 to 10 would index past the array, and rows with code 99 are left
        // out of the file.
        if (s < 1 || s > 10 || e.value(2).toInt() == 99) continue;
        // The row's employee has to be in the list already; fill() gives earnings only to numbers
        // it also puts in QVPMASTER.
        L& l = lines[at.value(e.value(0).toString().left(5))];
        // Sequence 2 fills a[3], a[4] and a[5].
        l.a[size_t(3 * (s - 1))] = e.value(2).toInt();
        l.a[size_t(3 * (s - 1) + 1)] = e.value(3).toDouble();
        l.a[size_t(3 * (s - 1) + 2)] = e.value(4).toDouble();
    }
    for (QSqlQuery d = db.exec(QStringLiteral("select L1NUMBER, L1SEQ, L1DEDN, L1AMT from QVLESS where L1COMP = 'ABC'")); d.next();) {
        const int s = d.value(1).toInt();
        if (s < 1 || s > 10 || d.value(2).toInt() == 99) continue;
        L& l = lines[at.value(d.value(0).toString().left(5))];
        // Sequence 3 fills d[4] and d[5].
        l.d[size_t(2 * (s - 1))] = d.value(2).toInt();
        l.d[size_t(2 * (s - 1) + 1)] = d.value(3).toDouble();
    }
    // The heading lines are copied from the run's own files, so the comparison tests the data rows
    // and not the captions.
    QByteArray earn = earnHead, dedn = dednHead;
    for (const L& l : lines) {
        QStringList c = l.id;
        for (double v : l.f) c << m(v);
        for (double v : l.a) c << m(v);
        c << qv::formatFloat(l.lve, QStringLiteral("###.###"));
        // The row has 8 + 12 + 30 + 1 = 51 cells; width 52 adds the empty last one.
        earn += csvLine(c, 52);
        QStringList d = l.id;
        // PenE, PenC, Pen2 E, Pen2 C, NSSA, NSSA C, Medaid E, Medaid C, NEC E, NEC C, Union
        d << m(l.f[10]) << m(l.ded[0]) << m(l.ded[1]) << m(l.ded[2]) << m(l.f[9]) << m(l.ded[3]) << m(l.ded[4]) << m(l.ded[5]) << m(l.ded[6])
          << m(l.ded[7]) << m(l.ded[8]);
        for (double v : l.d) d << m(v);
        // ded[11] is written twice, as the third and as the last of these six cells. That makes 8
        // + 11 + 20 + 6 = 45 cells, and width 46 adds an empty one.
        d << m(l.ded[9]) << m(l.ded[10]) << m(l.ded[11]) << m(l.stime[0]) << m(l.stime[1]) << m(l.ded[11]);
        dedn += csvLine(d, 46);
    }
    writeFile(earnPath, earn);
    writeFile(dednPath, dedn);
}

// Layout 6 straight: the pay-master rows and the year's QVTRAN rows in one SELECT each.
void monthByMonthStraight(qv::Database& db, const QString& path, const QByteArray& head)
{
    // p has 21 places so that period numbers 1 to 20 index it directly, without subtracting one.
    struct L {
        QString ppt, number, name;
        std::array<double, 21> p{};
    };
    std::vector<L> lines;
    QHash<QString, size_t> at;
    for (QSqlQuery q = db.exec(QStringLiteral("select P5PPT, P5NUMBER, P5NAME from QVPMASTER where P5COMP = 'ABC' and P5NUMBER <> '99999' "
                                              "order by P5PPT, P5NUMBER"));
         q.next();) {
        at.insert(q.value(1).toString().left(5), lines.size());
        lines.push_back({q.value(0).toString().left(3), q.value(1).toString().left(5), q.value(2).toString().trimmed()});
    }
    // Adding rather than assigning lets several rows of one period build up in the same cell. The
    // period has to lie within 0 to 20; fill() writes 1 to 12.
    for (QSqlQuery t = db.exec(QStringLiteral("select T1NUMBER, T1PERIOD, T1PAYE from QVTRAN where T1COMP = 'ABC' and T1YEAR = 2025")); t.next();)
        lines[at.value(t.value(0).toString().left(5))].p[size_t(t.value(1).toInt())] += t.value(2).toDouble();
    QByteArray out = head;
    std::array<long double, 21> sums{};
    long double total = 0;
    const QString k00 = QStringLiteral("##0.00"), big = QStringLiteral("###,##0.00");
    // The row total is summed from the unrounded periods and goes through b10cents once. The grand
    // total and the period sums add up the figures after b10cents, as they appear in the rows, so
    // changing the order could shift a cent and break the byte comparison.
    for (const L& l : lines) {
        long double t = 0;
        for (double v : l.p) t += v;
        const double tt = double(qv::b10cents(t));
        total += tt;
        QStringList c{l.ppt, l.number, l.name, qv::formatFloat(tt, k00)};
        for (int p = 1; p <= 20; ++p) {
            const double v = double(qv::b10cents(l.p[size_t(p)]));
            sums[size_t(p)] += v;
            // Periods 4 to 10 use the mask with a thousands separator, the others the plain one.
            // The columns must keep this split to match the layout.
            c << qv::formatFloat(v, p <= 3 || p > 10 ? k00 : big);
        }
        out += csvLine(c, 24);
    }
    // The two empty cells stand under number and name, so the totals line up with their columns.
    QStringList tot{QStringLiteral("Totals"), QString(), QString(), qv::formatFloat(double(qv::b10cents(total)), k00)};
    // The totals do not follow the rows' masks: period 1 goes through plainAmount and periods 2 to
    // 20 all use the plain mask, including 4 to 10.
    for (int p = 1; p <= 20; ++p)
        tot << (p == 1 ? qv::plainAmount(double(qv::b10cents(sums[1]))) : qv::formatFloat(double(qv::b10cents(sums[size_t(p)])), k00));
    out += csvLine(tot, 24);
    writeFile(path, out);
}

// Returns the first lines with their line ends, by stepping past one newline at a time. For two
// lines of "a\r\nb\r\nc" the position goes 0, 3, 6 and the first six bytes are returned. Empty
// input gives an empty heading, because a failed search returns -1 and so sets the position to 0.
QByteArray headOf(const QByteArray& bytes, int lines)
{
    qsizetype at = 0;
    for (int i = 0; i < lines; ++i) at = bytes.indexOf('\n', at) + 1;
    return bytes.left(at);
}

// Two empty files count as a failure, since equal but missing output would prove nothing.
bool same(const char* what, const QByteArray& a, const QByteArray& b)
{
    if (a == b && !a.isEmpty()) return true;
    // Stops at the first differing byte, or at the end of the shorter file when it is the
    // beginning of the longer one.
    qsizetype at = 0;
    while (at < std::min(a.size(), b.size()) && a[at] == b[at]) ++at;
    // Shows up to 160 bytes from 60 before the difference, so one at byte 1000 prints bytes 940 to
    // 1099 of both files. The pieces made by mid() live until the call has finished.
    std::fprintf(stderr, "FAILED: %s differs from the straight file at byte %lld of %lld/%lld:\nrun:      %s\nstraight: %s\n", what, (long long)at,
                 (long long)a.size(), (long long)b.size(), a.mid(std::max<qsizetype>(0, at - 60), 160).constData(),
                 b.mid(std::max<qsizetype>(0, at - 60), 160).constData());
    return false;
}

// Takes a copy, so sorting leaves the caller's list in run order. It needs at least one value, and
// for an even count it returns the upper of the two middle ones: the third smallest of four.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the application object, which picks its platform plugin while it is
    // constructed. With the offscreen one no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    // Text that is not a number reads as 0 and becomes one run, so median() has a value to work
    // on.
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    // The context must agree with the QVCOMPANY row that fill() writes: same company, year, period
    // 3 and pay date.
    c.c2comp = QStringLiteral("ABC");
    c.c2name = QStringLiteral("Bench");
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
    c.c2period = 3;
    c.c2paydate = QStringLiteral("31/03/2025");
    c.c2paid = QStringLiteral("M");
    c.p7flag84 = QStringLiteral("N");
    c.absentmode = QStringLiteral("Y");
    fill(db, employees);
    QTemporaryDir out;
    std::vector<double> reimportRatios, layoutRatios;
    for (int r = 0; r < runs; ++r) {
        qv::ReimportOptions o;
        // Each run gets its own folder, so files left by an earlier run cannot be compared by
        // mistake.
        o.folder = out.filePath(QStringLiteral("run%1").arg(r));
        o.program = QStringLiteral("Quorin Rep 762");
        o.version = QStringLiteral("Version 1");
        o.periodDate = QStringLiteral("31 March 2025");
        o.payDay = c.c2paydate;
        o.runOn = QStringLiteral("01/04/2025 10:00");
        qv::ReimportRun run;
        bool ran = false;
        const double runMs = timeIt([&] { ran = qv::runReimportFiles(o, run); });
        // The file count is checked before files[0] and files[1] are used, and the employee count
        // shows that nobody was dropped.
        if (!ran || run.files.size() != 2 || run.employees != employees) {
            std::fprintf(stderr, "FAILED: the re-import run wrote %lld files for %d employees\n", (long long)run.files.size(), run.employees);
            return 1;
        }
        // Reading back and comparing stay outside the timers, so only the production of the files
        // is measured.
        const QByteArray e = bytesOf(run.files[0]), d = bytesOf(run.files[1]);
        const QString se = out.filePath(QStringLiteral("straight_e%1.csv").arg(r)), sd = out.filePath(QStringLiteral("straight_d%1.csv").arg(r));
        const QByteArray eh = headOf(e, 2), dh = headOf(d, 2);
        const double straightMs = timeIt([&] { reimportStraight(db, se, sd, eh, dh); });
        if (!same("earnings file", e, bytesOf(se)) || !same("deductions file", d, bytesOf(sd))) return 1;

        qv::StdLayoutOptions s;
        s.layout = 6;
        s.year = 2025;
        s.path = out.filePath(QStringLiteral("layout6_%1.csv").arg(r));
        s.program = o.program;
        s.version = o.version;
        s.periodCaption = QStringLiteral("Pay Date 31/03/2025");
        s.runDate = QStringLiteral("01/04/2025");
        s.runTime = QStringLiteral("10:00");
        qv::StdLayoutRun lr;
        bool lran = false;
        const double layoutMs = timeIt([&] { lran = qv::runStdLayout(s, lr); });
        if (!lran || lr.employees != employees) {
            std::fprintf(stderr, "FAILED: layout 6 listed %d employees\n", lr.employees);
            return 1;
        }
        const QByteArray lb = bytesOf(s.path);
        const QString sl = out.filePath(QStringLiteral("straight_6_%1.csv").arg(r));
        const double lStraightMs = timeIt([&] { monthByMonthStraight(db, sl, headOf(lb, 2)); });
        if (!same("month by month file", lb, bytesOf(sl))) return 1;
        std::printf("run %d: employees %d; re-import files %.0f ms, straight %.0f ms (%.2f); month by month %.0f ms, straight %.0f ms (%.2f)\n", r + 1,
                    employees, runMs, straightMs, runMs / std::max(straightMs, 1.0), layoutMs, lStraightMs, layoutMs / std::max(lStraightMs, 1.0));
        // The divisor is at least 1 ms, which avoids dividing by almost nothing with few
        // employees: 30 ms against 0.4 ms counts as 30, not 75.
        reimportRatios.push_back(runMs / std::max(straightMs, 1.0));
        layoutRatios.push_back(layoutMs / std::max(lStraightMs, 1.0));
    }
    std::printf("re-import ratio %.2f, month by month ratio %.2f\n", median(reimportRatios), median(layoutRatios));
    std::printf("ratio %.2f\n", std::max(median(reimportRatios), median(layoutRatios)));
    return 0;
}
