// Past payslips (reports/payslips/pastslips.h, pastsliplayouts.h) of 10,000 employees: the rebuild of a
// closed period's payslip records from the history, the leave pass and the printed rows the
// layouts receive, against the same reads as plain statements (each row fetched and its values
// taken). Prints the times and, last, "ratio <x>": past payslips over the plain reads (target:
// within 3x).
//   bench_pastslips [employees]
#include "common/context.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/progress.h"
#include "reports/payslips/pastsliplayouts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Loads a scratch company whose employees each have a master row, one period 4 history row, four
// allowances and seven deduction rows, then times two ways of reading it. The plain side runs the
// SELECTs and takes each value as text. The other side is a chain over one vector of payslips:
// rebuild, leave pass, printed rows. Keys are five digits padded with zeros (42 becomes 00042),
// and the load and the per-employee reads both build them here so that they match. The ratio is
// printed only if both the payslips and the printed rows number one per employee.
QString number(int i) { return QString::number(i).rightJustified(5, QLatin1Char('0')); }

// The rows the rebuild reads, each fetched and every value taken, as plain statements: the
// statements of the rebuild and of the printed rows, and per employee the master row and the
// leave rows the leave pass reads.
double plainReads(qv::Database& db, int employees)
{
    // Company, year and period, in the order in which each statement below uses them. A statement
    // may stop after the company but may not change the order.
    const QVariantList b{QStringLiteral("ABC"), 2025, 4};
    const QString tran = QStringLiteral(
        "t1salary, t1netsal, t1allows, t1gross, t1ben, t1stamt, t1pensione, t1nece, t1nssae, t1medaidtot, t1union, t1savings, t1dedns, "
        "t1odedns, t1paye, t1aids, t1net, t1pensionc, t1necc, t1nssac, t1medaidc, t1nstgross, t1nstnet, t1nstpaye, t1nstdedns, t1usdrate");
    const QString sqls[] = {
        QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ?"),
        QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ?"),
        QStringLiteral("select a1allow, a1nstflag from qvallow where a1comp = ?"),
        QStringLiteral("select m1ppt, m1number, m1pmethod, m1name from qvmaster where m1comp = ? and m1ppt >= '001' and m1ppt <= '999' order by m1ppt, m1number"),
        QStringLiteral("select t1number, ") + tran + QStringLiteral(" from qvtran where t1comp = ? and t1year = ? and t1period = ?"),
        QStringLiteral("select y1number, y1allow, y1qty, y1amt from qvytdallow where y1comp = ? and y1actyear = ? and y1period = ? order by y1number, y1seq"),
        QStringLiteral("select y2number, y2dedn, y2qty, y2amt from qvytddedn where y2comp = ? and y2actyear = ? and y2period = ? order by y2number, y2seq"),
        QStringLiteral("select y2number, sum(y2amt), sum(y2qty) from qvytddedn where y2comp = ? and y2actyear = ? and y2period <= ? and y2dedn = 93 group by y2number"),
        QStringLiteral("select m5number, sum(m5amt) from qvmedexp where m5comp = ? and m5actyear = ? and m5period <= ? group by m5number"),
        QStringLiteral("select m1number, m1name, m1inits, m1first, m1nickname, m1job, m1grade, m1status, m1nssano, m1idno, m1bank, m1branch, "
                       "m1acnt, m1nstbank, m1nstbranch, m1nstacnt from qvmaster where m1comp = ?"),
        QStringLiteral("select t1number, t1ppt, t1cost, t1paydate, t1medaidc, t1nettime, t1stamt, t1lveperiods, t1nstmedaidc from qvtran "
                       "where t1comp = ? and t1year = ? and t1period = ?"),
        QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ?"),
        QStringLiteral("select c1cost, c1desc from qvcost where c1comp = ?"),
        QStringLiteral("select b3bank, b3name from qvbnk where b3comp = ?"),
        QStringLiteral("select b1bank, b1branch, b1name from qvbranch where b1comp = ?"),
    };
    QElapsedTimer t;
    t.start();
    // Adds up the text length of each value, so that each one is really converted and the work has
    // a result that is used. The sum cannot go below zero, so the return line gives the time.
    double sink = 0;
    auto take = [&](QSqlQuery q) {
        // The column count is taken once per statement, before the rows, because asking the query
        // for its record builds a new object each time.
        const int cols = q.record().count();
        while (q.next())
            for (int i = 0; i < cols; ++i) sink += q.value(i).toString().size();
    };
    // The number of question marks decides how many values are bound: one gives the company alone,
    // three give company, year and period. A question mark inside a literal would therefore upset
    // the binding.
    for (const QString& sql : sqls) take(db.exec(sql, b.mid(0, int(sql.count(QLatin1Char('?'))))));
    // Two statements per employee, so 20,000 at the default size. The load writes no QVLTRAN rows,
    // so the second one measures the cost of a statement rather than of fetching rows.
    for (int i = 1; i <= employees; ++i) {
        const QVariantList k{QStringLiteral("ABC"), number(i)};
        take(db.exec(QStringLiteral("select * from qvmaster where m1comp = ? and m1number = ?"), k));
        take(db.exec(QStringLiteral("select l3lvetype, l3actyear, l3period, l3ttype, l3qty from qvltran where l3comp = ? and l3number = ?"), k));
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return sink >= 0 ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, so the bench always has at least
    // one employee.
    const int employees = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 10000;
    QTemporaryDir dir;
    // The root is pointed at the temporary folder before the folders below it are made, which
    // keeps the bench's files out of any real root.
    qv::setRootFolder(dir.path());
    qv::ensureRootFolders();
    const QString file = dir.filePath(QStringLiteral("bench.iru"));
    qv::createCompanyDatabase(file);
    qv::ScopedSession session;
    qv::progress().setProcessEvents(false);
    qv::setDialogs(std::make_unique<qv::ScriptedDialogs>());
    qv::Database& db = qv::dm().ibquorin;
    db.setDatabaseName(file);
    db.open();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2name = QStringLiteral("Bench Company");
    c.c2taxyear = c.viewyear = 2025;
    // The company stands in period 6 while the history and the request are for period 4, so the
    // payslips asked for belong to an earlier period.
    c.c2period = 6;
    c.p7flag88 = QStringLiteral("N");
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Pay Point')"));
    // Allowances are numbered 1 to 12 and deductions 21 to 32. The employees use only 1 to 4 and
    // 21 to 23 of these, and deduction 93, used further down, gets no description row here.
    for (int k = 1; k <= 12; ++k) {
        db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', ?, 'Allowance')"), {k});
        db.exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1DESC) values ('ABC', ?, 'Deduction')"), {20 + k});
    }
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1CURRENT, M1PMETHOD, M1ENDYR) "
                                                  "values ('ABC', ?, ?, 'First', '001', 'Y', 'C', 0)"));
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PPT, T1GROSS, T1NET, T1SALARY, "
                                                  "T1PAYE, T1DEDNS) values ('ABC', ?, 2025, 4, '001', ?, ?, ?, 100, 50)"));
        QSqlQuery& a = db.prepared(QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1QTY, Y1AMT, Y1ACTYEAR) "
                                                  "values ('ABC', ?, 2025, 4, ?, ?, 1, ?, 2025)"));
        QSqlQuery& d = db.prepared(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2QTY, Y2AMT, Y2ACTYEAR) "
                                                  "values ('ABC', ?, 2025, ?, ?, ?, ?, ?, 2025)"));
        for (int i = 1; i <= employees; ++i) {
            const QString no = number(i);
            const double salary = 1000.0 + i % 500;
            m.bindValue(0, no);
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.exec();
            t.bindValue(0, no);
            // Gross is salary plus 150, and the statement's fixed 100 and 50 take it back to a net
            // equal to the salary. Employee 7 has salary 1007, gross 1157 and net 1007.
            t.bindValue(1, salary + 150);
            t.bindValue(2, salary);
            t.bindValue(3, salary);
            t.exec();
            for (int k = 1; k <= 4; ++k) {
                a.bindValue(0, no);
                a.bindValue(1, k);
                a.bindValue(2, k);
                a.bindValue(3, 10.0 * k);
                a.exec();
            }
            // One counter serves both deduction loops, so an employee's sequence numbers never
            // repeat: 1, 2 and 3 here, then 14, 25, 36 and 47 for the four periods of deduction
            // 93.
            int seq = 0;
            for (int k = 1; k <= 3; ++k) {
                d.bindValue(0, no);
                d.bindValue(1, 4);
                d.bindValue(2, ++seq);
                d.bindValue(3, 20 + k);
                d.bindValue(4, 0);
                // The amounts are 1.234, 2.468 and 3.702, so they carry a third decimal.
                d.bindValue(5, 1.234 * k);
                d.exec();
            }
            // Deduction 93 is written for periods 1 to 4 because it is summed over the year so
            // far. At period 4 that gives an amount of 80 and a quantity of 160 per employee.
            for (int p = 1; p <= 4; ++p) {
                d.bindValue(0, no);
                d.bindValue(1, p);
                d.bindValue(2, ++seq + 10 * p);
                d.bindValue(3, 93);
                d.bindValue(4, 40);
                d.bindValue(5, 20);
                d.exec();
            }
        }
    }
    db.commit();

    // Year and period must be those of the loaded history rows, and the pay point range must take
    // in 001, where every employee is placed. Otherwise the count check at the end fails.
    qv::PastSlipRequest rq;
    rq.comp = QStringLiteral("ABC");
    rq.year = 2025;
    rq.period = 4;
    rq.mode = QStringLiteral("N");
    rq.fromppt = QStringLiteral("001");
    rq.toppt = QStringLiteral("999");
    plainReads(db, employees);   // both timed runs find the rows in the server's cache
    const double plain = plainReads(db, employees);
    std::printf("plain reads, %d employees: %.0f ms\n", employees, plain);
    QElapsedTimer t;
    t.start();
    // The three steps share this vector, so their order is fixed: the rebuild fills it, the leave
    // pass goes over it, and the printed rows are made from it last. The clock restarts between
    // them, so each figure covers one step and their sum is the time compared.
    std::vector<qv::PastSlip> slips = qv::rebuildPastSlips(rq);
    const double rebuild = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    qv::pastLeaveDue(slips, rq.comp, rq.year);
    const double leave = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    const auto rows = qv::pastSlipRows(slips, rq);
    const double printed = double(t.nsecsElapsed()) / 1e6;
    const double past = rebuild + leave + printed;
    std::printf("past payslips: %.0f ms (rebuild %.0f, leave pass %.0f, printed rows %.0f), %d payslips\n", past, rebuild, leave, printed,
                int(slips.size()));
    // A missing payslip or row would make the work look cheaper than it is, so no ratio is printed
    // then. The test on the plain time also keeps the division below from a zero.
    if (plain <= 0 || int(slips.size()) != employees || rows->count() != employees) {
        std::printf("the rebuild did not give every employee\n");
        return 1;
    }
    std::printf("ratio %.2f\n", past / plain);
    return 0;
}
