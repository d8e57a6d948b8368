// The user report run (reports/user/userreportrun.h) of a year-to-date definition with six allowance,
// four deduction and two pay-total columns over periods 1 to 12 for 10,000 employees: the
// employees of the year, their figures, one work row each, in one run transaction; against
// grouped SELECTs of the same QVYTDALLOW, QVYTDDEDN and QVTRAN rows, each the best of three runs.
// Prints the times and, last, "ratio <x>" (target: within 3x).
//   bench_userreport [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "reports/user/reportdefs.h"
#include "reports/user/userfields.h"
#include "reports/user/userreportrun.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <cstdio>

using benchfixture::number;
using benchfixture::timeIt;

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first; it lets the program run without a display.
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
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Bench')"));

    // A reference to the shared definition, not a copy. runUserReport gets only the options, so
    // the columns reach it through this object; it is reset first so that nothing from before
    // remains.
    qv::UserReportDef& def = qv::userreportdef();
    def = qv::UserReportDef{};
    auto column = [](int fieldtype, int code) {
        qv::ReportColumnDef c;
        c.fieldtype = fieldtype;
        c.code = code;
        c.width = 60;
        return c;
    };
    def.exportno = 21;
    def.repname = QStringLiteral("Bench YTD");
    def.reptype = QStringLiteral("Y");
    // Columns count from 1. Allowance codes 4 to 9 fill columns 1 to 6, and deduction codes 20 to
    // 23 fill columns 7 to 10. The rows inserted below use just these codes.
    for (int k = 0; k < 6; ++k)
        def.column[size_t(k + 1)] = column(1, 4 + k);
    for (int k = 0; k < 4; ++k)
        def.column[size_t(k + 7)] = column(2, 20 + k);
    def.column[11] = column(9, 4);    // gross
    def.column[12] = column(9, 10);   // net pay
    // Comes before the next line, which reads the names of the total columns from userfields().
    qv::h12userfields();
    // Indexes 4 and 10 are the codes of columns 11 and 12. The names go into both the insert and
    // the direct SELECT, so both sides add up the same fields.
    const QString gross = qv::userfields().totals[4].field, net = qv::userfields().totals[10].field;
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1ABSENT, M1ENDYR, M1ENDDM) "
                                                  "values ('ABC', ?, '  1', ?, 'First', 'N', 0, 0)"));
        QSqlQuery& w = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5ENDYR) values ('ABC', '  1', ?, ?, 0)"));
        // The field names are joined into the text because a placeholder can stand for a value
        // only, not for a column.
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PPT, ") + gross + QStringLiteral(", ") + net
                                   + QStringLiteral(") values ('ABC', ?, 2025, ?, '  1', ?, ?)"));
        QSqlQuery& a = db.prepared(QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1QTY, Y1AMT) "
                                                  "values ('ABC', ?, 2025, ?, ?, ?, 1, ?)"));
        QSqlQuery& d = db.prepared(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT) "
                                                  "values ('ABC', ?, 2025, ?, 1, ?, ?)"));
        for (int i = 1; i <= employees; ++i) {
            // Both inserts take number and name as their first two parameters, so one loop serves
            // them.
            for (QSqlQuery* q : {&m, &w}) {
                q->bindValue(0, number(i));
                q->bindValue(1, QStringLiteral("Employee %1").arg(i));
                q->exec();
            }
            for (int p = 1; p <= 12; ++p) {
                t.bindValue(0, number(i));
                t.bindValue(1, p);
                t.bindValue(2, 1200.0 + i % 13);
                t.bindValue(3, 1000.0 + i % 11);
                t.exec();
                // The two codes lie 3 apart modulo 6, so an employee never gets the same allowance
                // twice in a period: i = 1, p = 1 gives codes 6 and 9.
                for (const auto& [seq, code, amt] : {std::tuple{1, 4 + (i + p) % 6, 100.0 + i % 50}, {2, 4 + (i + p + 3) % 6, 20.0 + i % 9}}) {
                    a.bindValue(0, number(i));
                    a.bindValue(1, p);
                    a.bindValue(2, seq);
                    a.bindValue(3, code);
                    a.bindValue(4, amt);
                    a.exec();
                }
                d.bindValue(0, number(i));
                d.bindValue(1, p);
                // Cycles through the four deduction codes, so over 12 periods each employee has
                // each code three times.
                d.bindValue(2, 20 + (i + p) % 4);
                d.bindValue(3, 10.0 + i % 7);
                d.exec();
            }
        }
    }
    db.commit();

    qv::UserRunOptions o;
    o.printmode = QStringLiteral("E");
    o.year = 2025;
    o.fromperiod = 1;
    o.toperiod = 12;
    // The pay point is padded to three characters, exactly as in the inserted rows.
    o.fromppt = QStringLiteral("  1");
    o.toppt = QStringLiteral("  1");
    o.staffscope = QStringLiteral("Y");
    qv::UserRunResult result;
    auto run = [&] { result = qv::runUserReport(o); };
    int selected = 0;
    // Reads the three groupings one after another. Each employee yields 6 allowance rows, 4
    // deduction rows and 1 pay row, so 10,000 employees give 110,000 grouped rows.
    auto select = [&] {
        // Reset on each call, as the lambda runs once per round and the count would otherwise add
        // up.
        selected = 0;
        const QString sqls[] = {
            QStringLiteral("select y1number, y1allow, sum(y1amt) from qvytdallow where y1comp = 'ABC' and y1year = 2025 and y1period >= 1 "
                           "and y1period <= 12 and y1amt <> 0 group by y1number, y1allow"),
            QStringLiteral("select y2number, y2dedn, sum(y2amt) from qvytddedn where y2comp = 'ABC' and y2year = 2025 and y2period >= 1 "
                           "and y2period <= 12 and y2amt <> 0 group by y2number, y2dedn"),
            QStringLiteral("select t1number, count(*), sum(") + gross + QStringLiteral("), sum(") + net
                + QStringLiteral(") from qvtran where t1comp = 'ABC' and t1year = 2025 and t1period >= 1 and t1period <= 12 group by t1number")};
        for (const QString& sql : sqls) {
            QSqlQuery q = db.exec(sql);
            while (q.next()) {
                // Every row is fetched and one value read, so that the time includes getting the
                // results and not just executing the statement.
                ++selected;
                (void)q.value(2);
            }
        }
        // Ends the transaction of the reads before the report run of the same round begins.
        db.commit();
    };
    double plain = 0, report = 0;
    // The two sides alternate, so a slow spell of the machine is less likely to hit only one of
    // them.
    for (int round = 0; round < 3; ++round) {
        const double p = timeIt(select);
        const double s = timeIt(run);
        // The first round always sets the value, since no time could be below the starting 0.
        if (round == 0 || p < plain)
            plain = p;
        if (round == 0 || s < report)
            report = s;
    }
    std::printf("employees %d, grouped rows %d, employees read %d, printed %d%s\n", employees, selected, result.read, result.printed,
                result.ok ? "" : " (the run failed)");
    std::printf("grouped SELECTs %.1f ms\n", plain);
    std::printf("user report run %.1f ms\n", report);
    // A plain time of 0 prints a ratio of 0.00 rather than dividing by zero.
    std::printf("ratio %.2f\n", plain > 0 ? report / plain : 0.0);
    // result is overwritten in each round, so the exit code and the printed counts describe the
    // last run; the ratio does not affect the exit code.
    return result.ok ? 0 : 1;
}
