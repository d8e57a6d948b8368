// The cost allocation reports over 10,000 employees with three cost-centre rows each: the multiple
// cost centre report (the split rows valued and shared, then laid out) and the daily cost report by
// cost centre (the daily rows valued, the work table rebuilt, then laid out), each without progress
// pauses, against the same rows read by one SELECT each and their values written by bound UPDATEs
// in one transaction. Prints the times and, last, "ratio <x>" (target: the runs within 3x).
//   bench_costs [employees] [--dump file]   (--dump: every text the reports print, with its page and place)
#include "benchfixture.h"
#include "common/context.h"
#include "input/dailycost.h"
#include "input/multcostreport.h"

#include <QGuiApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

namespace {

using benchfixture::number;
using benchfixture::timeIt;

QString centre(int k) { return QStringLiteral("C%1").arg(k, 3, 10, QLatin1Char('0')); }

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2name = QStringLiteral("Bench");
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
    c.c2period = 3;
    c.c2paydate = QStringLiteral("31/03/2025");
    c.c2paid = QStringLiteral("M");
    c.c2sw = QStringLiteral("W");
    c.c2timehd = c.c2otimehd = QStringLiteral("H");
    c.p7flag89 = QStringLiteral("N");
    c.p7flag43 = QStringLiteral("D");
    c.accesslevel = QStringLiteral("Y");
    c.absentmode = QStringLiteral("Y");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE, C2PAID, C2POWERON) values "
                           "('ABC', 'Bench', 2025, 3, '31/03/2025', 'M', 'N')"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG87, P7FLAG43) values ('ABC', 'Y', 'D')"));
    db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1TYPE, A1DESC, A1BIGRATE) values ('ABC', 1, 'O', 'Overtime 1.5', 1.5)"));
    db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1TYPE, A1DESC, A1BIGRATE) values ('ABC', 2, 'O', 'Overtime 2', 2)"));
    db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1TYPE, A1DESC) values ('ABC', 10, 'A', 'Bonus')"));
    for (int k = 1; k <= 20; ++k)
        db.exec(QStringLiteral("insert into QVCOST (C1COMP, C1COST, C1DESC, C1NOSPLIT, C1TASK, C1CBUDG, C1MBUDG) values ('ABC', ?, ?, 'N', ?, 4, 50)"),
                {centre(k), QStringLiteral("Centre %1").arg(k), k % 2 ? QStringLiteral("Y") : QStringLiteral("N")});
    // Each employee as the program's own routines leave him: a grade right-justified to six with
    // its grade row (the employee routine stores both so) and a pension number ("n/a", what the
    // employee load stores for one without), so the loads of the runs find nothing to tidy.
    db.exec(QStringLiteral("insert into QVGRADE (G1COMP, G1GRADE, G1DESC) values ('ABC', '     1', 'Grade 1')"));
    QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PPT, M1COST, M1GRADE, M1PENSIONNO, M1ENDYR, "
                                              "M1ABSENT, M1CURRENT, M1RATE, M1DAYS, M1LRATE, M1INHOUSE) "
                                              "values ('ABC', ?, 'Employee', '  1', ?, '     1', 'n/a', 0, 'N', 'Y', 10, 20, 5, 'N')"));
    QSqlQuery& mo = db.prepared(QStringLiteral("insert into QVMONEY (M2COMP, M2NUMBER, M2LVEALLOW, M2ROUNDALL) values ('ABC', ?, 2, 0)"));
    QSqlQuery& mt = db.prepared(QStringLiteral("insert into QVMTD (M3COMP, M3NUMBER, M3NSSAC, M3NECC) values ('ABC', ?, 30, 10)"));
    QSqlQuery& e = db.prepared(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2ALLOW, E2QTY, E2AMT) values ('ABC', ?, 10, 1, 100)"));
    QSqlQuery& s = db.prepared(QStringLiteral("insert into QVMCOST (C10COMP, C10NUMBER, C10COST, C10HOURS, C10OTIME1) values ('ABC', ?, ?, ?, ?)"));
    QSqlQuery& d = db.prepared(QStringLiteral("insert into QVDAYMAN (D9COMP, D9NUMBER, D9DAY, D9COST, D9QTY, D9SPLIT) values ('ABC', ?, ?, ?, ?, 'Y')"));
    QSqlQuery& pm = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5NUMBER, P5NAME, P5PPT, P5COST) values ('ABC', ?, 'Employee', '  1', ?)"));
    for (int i = 1; i <= employees; ++i) {
        const QString n = number(i);
        for (QSqlQuery* q : {&m, &pm}) {
            q->bindValue(0, n);
            q->bindValue(1, centre(i % 20 + 1));
            q->exec();
        }
        for (QSqlQuery* q : {&mo, &mt, &e}) {
            q->bindValue(0, n);
            q->exec();
        }
        for (int k = 0; k < 3; ++k) {
            s.bindValue(0, n);
            s.bindValue(1, centre((i + k) % 20 + 1));
            s.bindValue(2, 2.0 + k);
            s.bindValue(3, k == 2 ? 1.0 : 0.0);
            s.exec();
            d.bindValue(0, n);
            d.bindValue(1, k + 1);
            d.bindValue(2, centre((i + k) % 20 + 1));
            d.bindValue(3, 1.0 + k * 0.5);
            d.exec();
        }
    }
    db.commit();

    // ---- the runs ----
    bool multRan = false, dailyRan = false;
    qv::MultReportRun mult;
    const qv::MultReportOptions mo2{centre(1), centre(20), QStringLiteral("31/03/2025 at 10:00")};
    const double multMs = timeIt([&] { multRan = qv::runMultCostReport(mo2, QStringLiteral("F"), mult); });
    qv::DailyRunResult daily;
    qv::DailyRunOptions dopt;
    dopt.reportNo = 2;
    qv::rep::Document dailyDoc;
    const double dailyMs = timeIt([&] {
        dailyRan = qv::runDailyValuation(dopt, daily);
        if (dailyRan) dailyDoc = qv::dailyCostDocument(dopt, QStringLiteral("F"), centre(1), centre(20), QStringLiteral("now"));
    });
    const int dailyPages = int(dailyDoc.pages.size());
    // What the reports print: every text of every page with its place, digested (and written out
    // with --dump <file>, to compare the output of two builds to the byte).
    QByteArray printed;
    for (const qv::rep::Document* doc : {&mult.doc, &dailyDoc})
        for (size_t p = 0; p < doc->pages.size(); ++p)
            for (const qv::rep::PageItem& item : doc->pages[p].items)
                if (item.kind == qv::rep::PageItem::Kind::Text)
                    printed += QStringLiteral("%1 %2 %3 %4 %5\n").arg(p).arg(item.rect.x()).arg(item.rect.y()).arg(item.alignment).arg(item.text).toUtf8();
    for (int a = 2; a + 1 < argc; ++a)
        if (QByteArray(argv[a]) == "--dump") {
            QFile f(QString::fromLocal8Bit(argv[a + 1]));
            if (f.open(QIODevice::WriteOnly)) f.write(printed);
        }
    // The multiple report's heading counts every employee.
    const bool multPrints = printed.contains(QByteArray::number(employees) + " Employees printed");
    const long long workRows = db.scalar(QStringLiteral("select count(*) from QVDAYCOST")).toLongLong();

    // ---- the same rows by plain statements ----
    const double direct = timeIt([&] {
        // The split rows with their employee's figures, each row's values written back.
        QSqlQuery q = db.exec(QStringLiteral("select s.C10NUMBER, s.C10COST, s.C10HOURS, s.C10OTIME1, m.M1RATE, "
                                             "(select coalesce(sum(E2AMT), 0) from QVEARN e where e.E2COMP = s.C10COMP and e.E2NUMBER = s.C10NUMBER), "
                                             "t.M3NSSAC + t.M3NECC from QVMCOST s "
                                             "join QVMASTER m on m.M1COMP = s.C10COMP and m.M1NUMBER = s.C10NUMBER "
                                             "left join QVMTD t on t.M3COMP = s.C10COMP and t.M3NUMBER = s.C10NUMBER "
                                             "where s.C10COMP = 'ABC' order by s.C10NUMBER, s.C10COST"));
        QSqlQuery& u = db.prepared(QStringLiteral("update QVMCOST set C10AMT = ?, C10AMT1 = ?, C10SUNDRY = ?, C10SAMT = ?, C10PRINT = 'Y' "
                                                  "where C10COMP = 'ABC' and C10NUMBER = ? and C10COST = ?"));
        while (q.next()) {
            const double rate = q.value(4).toDouble();
            u.bindValue(0, q.value(2).toDouble() * rate);
            u.bindValue(1, q.value(3).toDouble() * rate * 1.5);
            u.bindValue(2, q.value(5).toDouble() / 3);
            u.bindValue(3, q.value(6).toDouble() / 3);
            u.bindValue(4, q.value(0));
            u.bindValue(5, q.value(1));
            u.exec();
        }
        // The daily rows with their cost centre and employee rate, each row's value written back.
        QSqlQuery r = db.exec(QStringLiteral("select d.D9NUMBER, d.D9DAY, d.D9COST, d.D9QTY, m.M1RATE, k.C1TASK, k.C1CBUDG, k.C1MBUDG from QVDAYMAN d "
                                             "join QVMASTER m on m.M1COMP = d.D9COMP and m.M1NUMBER = d.D9NUMBER "
                                             "left join QVCOST k on k.C1COMP = d.D9COMP and k.C1COST = d.D9COST "
                                             "where d.D9COMP = 'ABC' order by d.D9NUMBER, d.D9DAY, d.D9COST"));
        QSqlQuery& v = db.prepared(QStringLiteral("update QVDAYMAN set D9AMT = ? where D9COMP = 'ABC' and D9NUMBER = ? and D9DAY = ? and D9COST = ?"));
        while (r.next()) {
            const double rate = r.value(5).toString() == QLatin1String("Y") ? r.value(7).toDouble() / r.value(6).toDouble() : r.value(4).toDouble();
            v.bindValue(0, r.value(3).toDouble() * rate);
            v.bindValue(1, r.value(0));
            v.bindValue(2, r.value(1));
            v.bindValue(3, r.value(2));
            v.exec();
        }
        db.commit();
    });
    const double runs = multMs + dailyMs;
    std::printf("employees %d, rows %d each; multiple cost centre report %s (%d printed, %lld pages), daily report %s (%d marked, %lld work rows, "
                "%d pages)\n",
                employees, 3, multRan ? "yes" : "no", mult.printed, (long long)mult.doc.pages.size(), dailyRan ? "yes" : "no", daily.marked,
                workRows, dailyPages);
    std::printf("multiple cost centre report %.0f ms, daily cost report %.0f ms, plain statements %.0f ms\n", multMs, dailyMs, direct);
    std::printf("printed %d texts, digest %s\n", int(printed.count('\n')),
                QCryptographicHash::hash(printed, QCryptographicHash::Sha1).toHex().left(16).constData());
    std::printf("ratio %.2f\n", runs / std::max(direct, 1.0));
    return multRan && dailyRan && multPrints && mult.printed == employees && daily.marked == employees ? 0 : 1;
}
