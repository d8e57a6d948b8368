// The loan transaction report and the loan re-input file for 10,000 employees with two loans and
// twelve transactions each (reports/masterfile/loantransreport.h: the employees marked in the work rows in one
// transaction, every loan's balance worked out in memory, the output's rows filled) against plain
// SELECTs of the same QVMASTER, QVLOAN and QVLNTRAN rows, one read per output, each the best of
// three runs. The drawing by the report engine is timed apart and printed. Prints the times and,
// last, "ratio <x>" (target: within 3x).
//   bench_loantrans [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "reports/masterfile/loantransreport.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <cstdio>

using benchfixture::number;
using benchfixture::timeIt;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    benchfixture::addYearEndCompany(db);
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')"));
    for (int code : {501, 502})
        db.exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1NSTFLAG) values ('ABC', ?, 'Loan', 'N')"), {code});
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ABSENT, M1ENDYR) "
                                                  "values ('ABC', ?, ?, 'A', '001', 'N', 0)"));
        QSqlQuery& l = db.prepared(QStringLiteral("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6ACNT, L6AMT, L6REPAY, L6TAXYEAR, L6PERIOD, "
                                                  "L6DATE) values ('ABC', ?, ?, ?, 5000, 100, 2025, 1, '01/01/2025')"));
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5TAXYEAR, L5PERIOD, "
                                                  "L5TDESC, L5TRANDATE, L5COMMENT, L5REFER) values ('ABC', ?, ?, ?, ?, ?, 2025, ?, 'Repayment', "
                                                  "?, 'Pay Update', 'P')"));
        for (int i = 1; i <= employees; ++i) {
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.exec();
            for (int loan = 1; loan <= 2; ++loan) {
                const QString loanno = QString::number(loan).rightJustified(7, QLatin1Char(' '));
                l.bindValue(0, number(i));
                l.bindValue(1, loanno);
                l.bindValue(2, QString::number(500 + loan));
                l.exec();
                for (int p = 1; p <= 12; ++p) {
                    t.bindValue(0, number(i));
                    t.bindValue(1, loanno);
                    t.bindValue(2, QStringLiteral("2025/%1/25").arg(p, 2, 10, QLatin1Char('0')));
                    t.bindValue(3, p % 4 == 0 ? QStringLiteral("I") : QStringLiteral("R"));
                    t.bindValue(4, 100.0 + i % 9);
                    t.bindValue(5, p);
                    t.bindValue(6, QStringLiteral("25/%1/2025").arg(p, 2, 10, QLatin1Char('0')));
                    t.exec();
                }
            }
        }
    }
    db.commit();

    qv::LoanTransOptions report;
    report.year = 2025;
    report.fromperiod = 1;
    report.toperiod = 12;
    qv::LoanTransOptions file = report;
    file.reportno = 2;
    int printed = 0, lines = 0, fileLines = 0;
    double reportMs = 0, fileMs = 0, drawReportMs = 0, drawFileMs = 0;
    // One output: the marking run and the output's rows filled (what the run reads and works out),
    // then, timed apart, the drawing by the report engine.
    auto output = [&](const qv::LoanTransOptions& o, double& runMs, double& drawMs, int& count) {
        qv::rep::LayoutPtr lay;
        runMs = timeIt([&] {
            qv::LoanTransResult r;
            qv::runLoanTransactions(o, r);
            printed = r.marked;
            qv::LoanTransResult n;
            lay = qv::loanTransLayout(o, o.reportno == 2 ? QStringLiteral("E") : QStringLiteral("P"), &n);
            count = n.lines;
        });
        drawMs = timeIt([&] {
            const qv::rep::Document doc = qv::rep::render(*lay, o.reportno != 2);
            if (o.reportno == 2) {
                const QByteArray bytes = qv::rep::csvBytes(doc);
                (void)bytes;
            }
        });
    };
    int selected = 0;
    // The same rows read plainly: the employees, their loans and every transaction (a balance needs
    // them all).
    auto select = [&] {
        selected = 0;
        for (const char* sql : {"select m1number, m1name, m1ppt from qvmaster where m1comp = 'ABC'",
                                "select l6number, l6loanno, l6amt, l6acnt, l6repay, l6date from qvloan where l6comp = 'ABC'",
                                "select l5number, l5loanno, l5date, l5type, l5amt, l5period, l5trandate, l5tdesc, l5comment, l5refer "
                                "from qvlntran where l5comp = 'ABC'"}) {
            QSqlQuery q = db.exec(QString::fromLatin1(sql));
            while (q.next()) {
                ++selected;
                (void)q.value(0);
            }
        }
        db.commit();
    };
    double plain = 0, bestReport = 0, bestFile = 0, bestDrawReport = 0, bestDrawFile = 0;
    for (int round = 0; round < 3; ++round) {
        const double p = timeIt(select);
        output(report, reportMs, drawReportMs, lines);
        output(file, fileMs, drawFileMs, fileLines);
        if (round == 0 || p < plain)
            plain = p;
        if (round == 0 || reportMs + fileMs < bestReport + bestFile) {
            bestReport = reportMs;
            bestFile = fileMs;
            bestDrawReport = drawReportMs;
            bestDrawFile = drawFileMs;
        }
    }
    std::printf("employees %d, printed %d, transaction lines %d (file %d), rows selected %d\n", employees, printed, lines, fileLines, selected);
    std::printf("report run %.1f ms, re-input file run %.1f ms, plain select %.1f ms each\n", bestReport, bestFile, plain);
    std::printf("drawn by the engine: report %.1f ms, file %.1f ms (not in the ratio)\n", bestDrawReport, bestDrawFile);
    // Each output reads the rows once: two runs against two plain reads.
    std::printf("ratio %.2f\n", (bestReport + bestFile) / (2 * plain));
    db.close();
    return printed == employees && fileLines == lines ? 0 : 1;
}
