// The Overtime Report of the current period for 10,000 employees in a two-currency company, written
// as a PDF (reports/period/overtimereport.h: the employees' master, month-to-date and payslip-slot rows
// read in one bound query and their overtime earnings lines in one grouped one, the work rows
// written in one transaction, every line, pay-point and company total laid out and drawn) against
// a plain SELECT of the same QVMASTER, QVMTD and QVPAYALLOW rows and the QVEARN lines drawn line by
// line on a QPdfWriter, each the best of three runs. Prints the times and, last, "ratio <x>"
// (target: within 3x).
//   bench_overtime [employees]
#include "benchfixture.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "platform/progress.h"
#include "reports/period/overtimereport.h"
#include "reports/engine/reportheads.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using benchfixture::number;
using benchfixture::timeIt;

// Fills a scratch company with employees, their month-to-date rows, payslip slots and overtime
// earnings lines, then times two lambdas that share its database and output folder. The report
// lambda takes the period, folders and print mode from the global context, so those are set before
// the first timing. The plain lambda selects and draws the same rows by hand. Both run in turn for
// three rounds and the fastest time of each is kept. The exit code is 0 when the report's last run
// marked as many employees as were loaded.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first. With the offscreen plugin the bench needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::progress().setProcessEvents(false);
    QTemporaryDir out;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    // The code, year and period repeat the QVCOMPANY row inserted below, and overtime codes 11 and
    // 12 appear again in QVQUEST and in the report options. Change them together.
    c.c2comp = QStringLiteral("ABC");
    c.c2name = QStringLiteral("Bench");
    c.c2taxyear = 2025;
    c.viewyear = 2025;
    c.c2period = 3;
    c.c2paydate = QStringLiteral("25/03/2025");
    c.p7flag122 = QStringLiteral("E");
    c.periodmode = QStringLiteral("E");
    c.c2timehd = QStringLiteral("D");
    c.c2otimehd = QStringLiteral("H");
    c.c2stimehd = QStringLiteral("H");
    c.c2hpday = 8;
    c.q1otime1 = 11;
    c.q1otime2 = 12;
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD) values ('ABC', 'Bench', 2025, 3)"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP) values ('ABC')"));
    db.exec(QStringLiteral("insert into QVQUEST (Q1COMP, Q1SEQ, Q1OTIME1, Q1OTIME2) values ('ABC', '0', 11, 12)"));
    // Pay points are three characters wide, padded with spaces on the left. The employees' rows
    // and the report's range write them the same way, and they must match as text.
    for (const char* ppt : {"  1", "  2", "  3", "  4"})
        db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', ?, 'Pay Point')"), {QString::fromLatin1(ppt)});
    for (int code : {11, 12, 13, 14})
        db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1TYPE, A1SHORT, A1DESC) values ('ABC', ?, 'O', 'Overtime', 'Overtime')"), {code});
    {
        // The four statement references stay in use together through the loop. Bind positions
        // count only the question marks, from 0, so the literal 'A' between name and pay point
        // takes no position.
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ABSENT, M1CURRENT, M1ENDYR, M1ENDDM, "
                                                  "M1DAYS, M1SALARY, M1RATE, M1NSTSAL) values ('ABC', ?, ?, 'A', ?, 'N', 'Y', 0, 0, 22, ?, 50, 40)"));
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVMTD (M3COMP, M3NUMBER, M3SALARY, M3NSTSAL, M3STQTY, M3STIME, M3NSTSTAMT) "
                                                  "values ('ABC', ?, ?, 40, ?, ?, 0)"));
        QSqlQuery& a = db.prepared(QStringLiteral("insert into QVPAYALLOW (P3COMP, P3NUMBER, P3OTIMEQ1, P3OTIME1, P3OTIMEQ2, P3OTIME2) "
                                                  "values ('ABC', ?, ?, ?, ?, ?)"));
        QSqlQuery& e = db.prepared(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT, E2RTGSAMT, E2NTSAMT) "
                                                  "values ('ABC', ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= employees; ++i) {
            const QString n = number(i);
            const double salary = 1000.0 + i % 50;
            m.bindValue(0, n);
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.bindValue(2, QStringLiteral("  %1").arg(1 + i % 4));
            m.bindValue(3, salary);
            m.exec();
            t.bindValue(0, n);
            t.bindValue(1, salary);
            t.bindValue(2, i % 5 == 0 ? 4.0 : 0.0);
            t.bindValue(3, i % 5 == 0 ? 25.0 : 0.0);
            t.exec();
            // Quantities cycle with the employee number. Employee 5 gets q1 = 2 (18.75) and q2 = 1
            // (12.50), plus a quantity of 1 (15.00) under code 13. The slots and the earnings
            // lines of codes 11 and 12 hold the same figures; code 13 is in the lines only.
            const double q1 = i % 3, q2 = i % 2;
            a.bindValue(0, n);
            a.bindValue(1, q1);
            a.bindValue(2, q1 * 9.375);
            a.bindValue(3, q2);
            a.bindValue(4, q2 * 12.5);
            a.exec();
            const std::tuple<int, double, double> lines[] = {{11, q1, q1 * 9.375}, {12, q2, q2 * 12.5}, {13, double(i % 4), (i % 4) * 15.0}};
            int seq = 0;
            for (const auto& [code, qty, amt] : lines) {
                // A zero quantity writes no line and uses no sequence number, so the numbers stay
                // unbroken. Employee 12 divides by 3, 2 and 4 and so has no lines at all.
                if (qty == 0)
                    continue;
                // The order follows the statement's question marks, as the loop binds by position.
                // An amount of 18.75 gives 11.25 and 0.30 in the last two columns.
                const QVariantList v{n, ++seq, code, qty, amt, amt * 0.6, amt * 0.4 / 25};
                for (int k = 0; k < int(v.size()); ++k)
                    e.bindValue(k, v[k]);
                e.exec();
            }
        }
    }
    // Ends the load's transaction here, so that its commit is not counted in either timing.
    db.commit();

    qv::OvertimeOptions o;
    o.reportno = 1;
    o.ranges.fromppt = QStringLiteral("  1");
    o.ranges.toppt = QStringLiteral("  4");
    o.otime1 = 11;
    o.otime2 = 12;
    c.pdffolder = out.path();
    c.csvfolder = out.path();
    c.outfileext = QStringLiteral("csv");
    c.printmode = QStringLiteral("F");
    int marked = 0;
    // The file name is set before each run, inside the timed part. A failed run prints a line and
    // the rounds go on.
    auto report = [&] {
        qv::overtimeFileName(1, false);
        qv::FrameCounts n;
        if (!qv::overtimeReport(o, n))
            std::printf("the report failed\n");
        marked = n.marked;
    };
    int selected = 0;
    auto plain = [&] {
        selected = 0;
        QPdfWriter w(out.filePath(QStringLiteral("plain.pdf")));
        w.setPageOrientation(QPageLayout::Landscape);
        // At 72 dots per inch one unit is one point. Rows run from y = 40 in steps of 11 until y
        // passes 560, which makes 48 rows a page.
        w.setResolution(72);
        QPainter painter(&w);
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(6.5);
        painter.setFont(f);
        // The left joins keep an employee who has no month-to-date or slot row. Columns 0 to 2 are
        // text and 3 to 14 are numbers, which the drawing loop below relies on.
        QSqlQuery q = db.exec(QStringLiteral(
            "select m.m1ppt, m.m1number, m.m1name, m.m1days, m.m1salary, m.m1nstsal, t.m3salary, t.m3nstsal, t.m3stqty, t.m3stime, t.m3nststamt, "
            "a.p3otimeq1, a.p3otime1, a.p3otimeq2, a.p3otime2 from qvmaster m left join qvmtd t on t.m3comp = m.m1comp and t.m3number = m.m1number "
            "left join qvpayallow a on a.p3comp = m.m1comp and a.p3number = m.m1number where m.m1comp = 'ABC' and m.m1current = 'Y' "
            "order by m.m1ppt, m.m1number"));
        QSqlQuery e = db.exec(QStringLiteral("select e2number, e2allow, e2qty, e2amt, e2rtgsamt, e2ntsamt from qvearn where e2comp = 'ABC' "
                                             "and e2allow in (11, 12, 13, 14)"));
        double earned = 0;
        while (e.next())
            earned += e.value(4).toDouble() + e.value(5).toDouble();
        double y = 40;
        while (q.next()) {
            ++selected;
            QString line = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
            for (int i = 3; i < 15; ++i)
                line += QLatin1Char(' ') + QString::number(q.value(i).toDouble(), 'f', 2);
            painter.drawText(QPointF(28, y), line);
            y += 11;
            if (y > 560) {
                w.newPage();
                y = 40;
            }
        }
        painter.drawText(QPointF(28, y), QString::number(earned, 'f', 2));
        // Ending the painter finishes the PDF, so that work falls within the measured time.
        painter.end();
        db.commit();
    };
    double plainMs = 0, reportMs = 0;
    // Plain and report alternate, so a slow spell of the machine is likelier to touch both. Round
    // 0 seeds the minimums, because no time could beat their starting value of 0.
    for (int round = 0; round < 3; ++round) {
        const double p = timeIt(plain);
        const double r = timeIt(report);
        if (round == 0 || p < plainMs)
            plainMs = p;
        if (round == 0 || r < reportMs)
            reportMs = r;
    }
    std::printf("employees %d, rows selected %d, employees printed %d\n", employees, selected, marked);
    std::printf("overtime report %.1f ms, plain select drawn %.1f ms\n", reportMs, plainMs);
    std::printf("ratio %.2f\n", reportMs / plainMs);
    db.close();
    return marked == employees ? 0 : 1;
}
