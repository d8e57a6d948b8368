// The year-to-date code summary files of reports 112 (allowances) and 113 (deductions) over
// periods 1 to 12 for 10,000 employees (reports/ytd/ytdcodesummary.h: the code columns from the
// control totals, the employees' sums, one line per employee, the file put in place) against
// grouped SELECTs of the same QVYTDALLOW and QVYTDDEDN rows, each the best of three runs. Prints
// the times and, last, "ratio <x>" (target: within 3x). Fails when a report leaves out an employee
// or writes no file.
//   bench_ytdcodesummary [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "reports/ytd/ytdcodesummary.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlQuery>
#include <cstdio>

using benchfixture::number;
using benchfixture::timeIt;

// Seeds a scratch company with generated pay data, then times two lambdas over it and compares
// their best times. Every employee gets the same set of codes, so the size of the result is known
// beforehand: seven allowance and four deduction codes, or 11 grouped rows each. The lambdas hand
// their counts back through captured variables that each call sets anew, so the checks after the
// loop see the last round. The exit code depends on the printed count and the files, not on the
// ratio.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this has to be set
    // first; offscreen lets the run go without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = 2025;
    c.viewyear = 2025;
    c.c2period = 12;
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD) values ('ABC', 'Bench', 2025, 12)"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP) values ('ABC')"));
    // the company-total control lines: six allowance and four deduction codes
    for (int k = 0; k < 6; ++k)
        db.exec(QStringLiteral("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6ACODE, C6ANUM, C6DCODE, C6DNUM) "
                               "values ('ABC', '999', 2025, 1, ?, ?, 1, ?, ?)"),
                {k + 1, 4 + k, k < 4 ? 20 + k : 0, k < 4 ? 1 : 0});
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5ENDYR) values ('ABC', '  1', ?, ?, 0)"));
        QSqlQuery& a = db.prepared(QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1QTY, Y1AMT) "
                                                  "values ('ABC', ?, 2025, ?, ?, ?, 1, ?)"));
        QSqlQuery& d = db.prepared(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT) "
                                                  "values ('ABC', ?, 2025, ?, 1, ?, ?)"));
        for (int i = 1; i <= employees; ++i) {
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.exec();
            for (int p = 1; p <= 12; ++p) {
                // Sequence 1 is code 0 in every period; sequence 2 moves through codes 4 to 9, the
                // six in the control lines above. Employee 1 in period 1 gets 4 + 2 % 6 = 6, and
                // twelve periods bring each of the six round twice. The first tuple spells out the
                // type that the second braces are converted to.
                for (const auto& [seq, code, amt] : {std::tuple{1, 0, 1000.0 + i % 13}, {2, 4 + (i + p) % 6, 100.0 + i % 50}}) {
                    a.bindValue(0, number(i));
                    a.bindValue(1, p);
                    a.bindValue(2, seq);
                    a.bindValue(3, code);
                    a.bindValue(4, amt);
                    a.exec();
                }
                d.bindValue(0, number(i));
                d.bindValue(1, p);
                // Codes 20 to 23 match the four deduction codes above; twelve periods use each
                // three times, employee 1 starting at 20 + 2 % 4 = 22.
                d.bindValue(2, 20 + (i + p) % 4);
                d.bindValue(3, 10.0 + i % 7);
                d.exec();
            }
        }
    }
    db.commit();

    qv::CodeSummaryOptions allows;
    allows.report = 112;
    allows.year = 2025;
    allows.fromperiod = 1;
    allows.toperiod = 12;
    allows.printmode = QStringLiteral("E");
    allows.path = scratch.filePath(QStringLiteral("ABC All YTD Allowances.csv"));
    // The copy carries year, period range and print mode over, so the two reports differ just in
    // number and path.
    qv::CodeSummaryOptions dedns = allows;
    dedns.report = 113;
    dedns.path = scratch.filePath(QStringLiteral("ABC All YTD Deductions.csv"));
    int printed = 0;
    auto run = [&] {
        printed = qv::a120longsumm(allows).printed + qv::a120longsumm(dedns).printed;
    };
    int selected = 0;
    auto select = [&] {
        selected = 0;
        for (const char* sql : {"select y1number, y1allow, sum(y1amt) from qvytdallow where y1comp = 'ABC' and y1year = 2025 and y1period >= 1 "
                                "and y1period <= 12 group by y1number, y1allow",
                                "select y2number, y2dedn, sum(y2amt) from qvytddedn where y2comp = 'ABC' and y2year = 2025 and y2period >= 1 "
                                "and y2period <= 12 group by y2number, y2dedn"}) {
            QSqlQuery q = db.exec(QString::fromLatin1(sql));
            // Every row is fetched and its sum read, so the time covers delivering the result and
            // not just running the statement.
            while (q.next()) {
                ++selected;
                (void)q.value(2);
            }
        }
        db.commit();
    };
    double plain = 0, summary = 0;
    for (int round = 0; round < 3; ++round) {
        const double p = timeIt(select);
        const double s = timeIt(run);
        // The first round is taken whatever its time, since the 0 that the minimum starts from
        // could not be beaten.
        if (round == 0 || p < plain)
            plain = p;
        if (round == 0 || s < summary)
            summary = s;
    }
    std::printf("employees %d, grouped rows %d, employees printed %d\n", employees, selected, printed);
    std::printf("grouped SELECTs %.1f ms\n", plain);
    std::printf("reports 112 and 113 %.1f ms\n", summary);
    std::printf("ratio %.2f\n", plain > 0 ? summary / plain : 0.0);
    // Each report lists every employee, in a file of its own.
    bool written = true;
    // QFileInfo gives size 0 for a file that does not exist, so a missing and an empty file both
    // fail here.
    for (const QString& path : {allows.path, dedns.path})
        written = written && QFileInfo(path).size() > 0;
    // The count adds up both reports, so 10,000 employees must give 20,000.
    if (printed != 2 * employees || !written) {
        std::fprintf(stderr, "failed: %d employees, %d printed by the two reports (files written: %s)\n", employees, printed,
                     written ? "yes" : "no");
        return 1;
    }
    return 0;
}
