// The YTD Transaction Report of periods 1 to 12 for 10,000 employees written as a PDF
// (reports/ytd/ytdtranreport.h: the year's employees marked in their work rows in one transaction, the
// history read in one grouped and one joined bound query, every line, employee, pay-point and
// company total laid out and drawn) against a plain SELECT of the same QVTRAN rows drawn line by
// line on a QPdfWriter, each the best of three runs. Prints the times and, last, "ratio <x>"
// (target: within 3x).
//   bench_ytdtran [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "reports/engine/reportheads.h"
#include "reports/ytd/ytdtranreport.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using benchfixture::number;
using benchfixture::timeIt;

// The rows are seeded and committed first, then two lambdas are timed over them: plain, the
// yardstick, and report, the run being measured. Both hand their counts back through captured
// variables. The exit code depends on the employee count alone, not on the ratio.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is made, so this has to come first;
    // the fonts and drawing below then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    QTemporaryDir out;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2name = QStringLiteral("Bench");
    c.c2taxyear = 2025;
    c.viewyear = 2025;
    c.c2period = 12;
    c.p7flag122 = QStringLiteral("E");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD) values ('ABC', 'Bench', 2025, 12)"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP) values ('ABC')"));
    // The codes are three characters wide, padded on the left. The employees' codes and the
    // report's range below are spelled the same way and must stay so to match.
    for (const char* ppt : {"  1", "  2", "  3", "  4"})
        db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', ?, 'Pay Point')"), {QString::fromLatin1(ppt)});
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ABSENT, M1ENDYR, M1ENDDM) "
                                                  "values ('ABC', ?, ?, 'A', ?, 'N', 0, 0)"));
        QSqlQuery& t = db.prepared(QStringLiteral(
            "insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1ACTYEAR, T1PERIOD, T1PAYDATE, T1NETSAL, T1ALLOWS, T1GROSS, T1DEDNS, T1ODEDNS, "
            "T1PAYE, T1NET, T1BEN, T1NSTSALARY, T1NSTEARN, T1NSTGROSS, T1NSTDEDNS, T1NSTODEDNS, T1NSTPAYE, T1NSTNET, T1NSTBEN) "
            "values ('ABC', ?, 2025, 2025, ?, ?, ?, 10, ?, 4, 1, 20, ?, 2, 7, 3, 10, 1, 0.5, 2, 6.5, 1)"));
        for (int i = 1; i <= employees; ++i) {
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            // The remainder spreads the employees over the four pay points in turn: employee 1
            // goes to "  2", employee 4 to "  1".
            m.bindValue(2, QStringLiteral("  %1").arg(1 + i % 4));
            m.exec();
            for (int p = 1; p <= 12; ++p) {
                // The amounts of a row add up. Employee 1 in period 1 has salary 1002, gross 1012
                // with the fixed 10 of allowances, and net 987 after 4, 1 and 20 come off. The
                // fixed T1NST amounts agree too: 7 + 3 = 10, less 3.5 leaves 6.5.
                const double salary = 1000.0 + i % 50 + p;
                t.bindValue(0, number(i));
                t.bindValue(1, p);
                t.bindValue(2, QStringLiteral("25/%1/2025").arg(p, 2, 10, QLatin1Char('0')));
                t.bindValue(3, salary);
                t.bindValue(4, salary + 10);
                t.bindValue(5, salary - 15);
                t.exec();
            }
        }
    }
    db.commit();

    qv::YtdTranOptions o;
    o.year = 2025;
    o.fromperiod = 1;
    o.toperiod = 12;
    o.ranges.fromppt = QStringLiteral("  1");
    o.ranges.toppt = QStringLiteral("  4");
    o.periodmode = QStringLiteral("E");
    c.pdffolder = out.path();
    c.csvfolder = out.path();
    c.printmode = QStringLiteral("F");
    int marked = 0;
    auto report = [&] {
        qv::vars().outfilename = qv::ytdTranFileName(c.c2comp, 2025, false, false, 1, o.periodmode);
        // Fresh counts for each run, so marked ends as the last run's figure and not as a sum over
        // the three rounds.
        qv::FrameCounts n;
        if (!qv::ytdTranReport(o, n))
            std::printf("the report failed\n");
        marked = n.marked;
    };
    int selected = 0;
    auto plain = [&] {
        selected = 0;
        QPdfWriter w(out.filePath(QStringLiteral("plain.pdf")));
        w.setPageOrientation(QPageLayout::Landscape);
        // At 72 dots per inch one unit is one point, so the positions and the line step below are
        // in points. Orientation and resolution are set before the painter starts, so the first
        // page has them too.
        w.setResolution(72);
        QPainter painter(&w);
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(7);
        painter.setFont(f);
        QSqlQuery q = db.exec(QStringLiteral(
            "select t1number, t1period, t1paydate, t1netsal, t1allows, t1gross, t1dedns, t1odedns, t1paye, t1net, t1ben, t1nstsalary, "
            "t1nstearn, t1nstgross, t1nstdedns, t1nstodedns, t1nstpaye, t1nstnet, t1nstben from qvtran where t1comp = 'ABC' and "
            "t1year = 2025 and t1period >= 1 and t1period <= 12 order by t1number, t1period"));
        double y = 40;
        while (q.next()) {
            ++selected;
            QString line = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
            // Columns 3 to 18 are the sixteen amounts; the bound must follow the select list if a
            // column is added.
            for (int i = 3; i < 19; ++i)
                line += QLatin1Char(' ') + QString::number(q.value(i).toDouble(), 'f', 2);
            painter.drawText(QPointF(28, y), line);
            y += 11;
            // Lines stand at 40, 51 and so on to 557; the next would be at 568, so a page holds 48
            // lines.
            if (y > 560) {
                w.newPage();
                y = 40;
            }
        }
        // Ending the painter finishes the PDF inside the timed stretch, as the report's own file
        // is; the commit then ends the read's transaction.
        painter.end();
        db.commit();
    };
    double plainMs = 0, reportMs = 0;
    for (int round = 0; round < 3; ++round) {
        const double p = timeIt(plain);
        const double r = timeIt(report);
        // The best times start at 0, which no run could beat, so the first round is taken as it
        // is.
        if (round == 0 || p < plainMs)
            plainMs = p;
        if (round == 0 || r < reportMs)
            reportMs = r;
    }
    std::printf("employees %d, lines selected %d, employees printed %d\n", employees, selected, marked);
    std::printf("ytd transaction report %.1f ms, plain select drawn %.1f ms\n", reportMs, plainMs);
    std::printf("ratio %.2f\n", reportMs / plainMs);
    db.close();
    return marked == employees ? 0 : 1;
}
