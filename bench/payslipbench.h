#pragma once
// What the payslip benchmarks share: the company they print and the timed print of one request.
// The company: two pay points, the company's totals of the period, twenty cost centres and, per
// employee, the pay-master row (of the small payslip's kind "Y", as a pay run for the small payslip
// writes it: the other layouts print every kind), the master and month-to-date rows, the payslip
// lines (QVPAYALLOW, QVPAYDEDN, QVPAYLINE), the payslip kind (QVTMASTER) and the cost-centre row
// (QVCMASTER).
#include "common/context.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/payslips/payslips.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

namespace payslipbench {

inline QString number(int i) { return QString::number(i).rightJustified(5, QLatin1Char('0')); }

// The context of company "ABC" (period 6 of 2025, salaries, local currency, PDF output into the
// scratch folder) and its rows for `employees` employees, committed.
inline void makePayslipCompany(qv::Database& db, const QTemporaryDir& dir, int employees)
{
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2name = QStringLiteral("Bench Company");
    c.c2taxyear = c.viewyear = 2025;
    c.c2period = 6;
    c.c2paydate = QStringLiteral("25/06/2025");
    c.c2f6 = c.c3finalfds = c.c2sepbonus = QStringLiteral("N");
    c.c2sw = QStringLiteral("S");
    c.p7flag122 = QStringLiteral("N");
    c.printmode = QStringLiteral("F");
    c.pdffolder = dir.filePath(QStringLiteral("pdf"));
    c.csvfolder = dir.filePath(QStringLiteral("csv"));
    QDir().mkpath(c.pdffolder);
    QDir().mkpath(c.csvfolder);
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG68) values ('ABC', 'B')"));
    db.exec(QStringLiteral("insert into QVQUEST (Q1COMP, Q1SEQ) values ('ABC', '0')"));
    for (const char* p : {"001", "002"})
        db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', ?, 'Pay Point')"), {QString::fromLatin1(p)});
    for (const char* p : {"001", "002", "999"})
        db.exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7GROSS, C7NET, C7ANYRTGS, C7RTNOGROSS, C7PAYEAMT) "
                               "values ('ABC', ?, 2025, 6, 1000, 900, 'Y', 1, 103)"),
                {QString::fromLatin1(p)});
    for (int k = 1; k <= 20; ++k)
        db.exec(QStringLiteral("insert into QVCOST (C1COMP, C1COST, C1DESC, C1PRINT) values ('ABC', ?, 'Department', 'Y')"),
                {QStringLiteral("C%1").arg(k)});
    QSqlQuery& pm = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5ENDYR, P5ENDDM, P5ABSENT, P5CURRENT, "
                                               "P5HERENOW, P5ANYRTGS, P5PSLIP) values ('ABC', ?, ?, 0, 0, 'N', 'Y', 'Y', 'Y', 'Y')"));
    QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1COST, M1GROSS, M1NET, "
                                              "M1ABSENT) values ('ABC', ?, ?, 'First', ?, ?, ?, ?, 'N')"));
    QSqlQuery& d = db.prepared(QStringLiteral("insert into QVMTD (M3COMP, M3NUMBER, M3SALARY, M3EARNINGS, M3GROSS, M3PRGROSS, M3PAYE, "
                                              "M3TOTDEDNS, M3NET) values ('ABC', ?, ?, 150, ?, ?, 100, 120, ?)"));
    QSqlQuery& a = db.prepared(QStringLiteral("insert into QVPAYALLOW (P3COMP, P3NUMBER, P3ALL1, P3DESC1, P3AMT1, P3ALL2, P3DESC2, P3AMT2) "
                                              "values ('ABC', ?, 5, 'Overtime', 100, 14, 'Housing', 50)"));
    QSqlQuery& x = db.prepared(QStringLiteral("insert into QVPAYDEDN (P4COMP, P4NUMBER, P4DED1, P4DESC1, P4AMT1, P4DED2, P4DESC2, P4AMT2) "
                                              "values ('ABC', ?, 100, 'PAYE', 100, 300, 'Shop', 20)"));
    QSqlQuery& l = db.prepared(QStringLiteral("insert into QVPAYLINE (P7COMP, P7NUMBER, P7ADESC1, P7AMT1, P7ADESC2, P7AMT2, P7DDESC1, P7DAMT1, "
                                              "P7DDESC2, P7DAMT2) values ('ABC', ?, 'Overtime', 100, 'Housing', 50, 'PAYE', 100, 'Shop', 20)"));
    QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTMASTER (T6COMP, T6PPT, T6NUMBER, T6PSLIPTYPE) values ('ABC', ?, ?, 'B')"));
    QSqlQuery& cm = db.prepared(QStringLiteral("insert into QVCMASTER (E3COMP, E3COST, E3NUMBER) values ('ABC', ?, ?)"));
    for (int i = 1; i <= employees; ++i) {
        const QString no = number(i), ppt = i % 2 ? QStringLiteral("001") : QStringLiteral("002"), cost = QStringLiteral("C%1").arg(i % 20 + 1);
        const double salary = 1000.0 + i % 500;
        pm.bindValue(0, ppt);
        pm.bindValue(1, no);
        pm.exec();
        m.bindValue(0, no);
        m.bindValue(1, QStringLiteral("Employee %1").arg(i));
        m.bindValue(2, ppt);
        m.bindValue(3, cost);
        m.bindValue(4, salary + 150);
        m.bindValue(5, salary + 30);
        m.exec();
        d.bindValue(0, no);
        d.bindValue(1, salary);
        d.bindValue(2, salary + 150);
        d.bindValue(3, salary + 150);
        d.bindValue(4, salary + 30);
        d.exec();
        for (QSqlQuery* q : {&a, &x, &l}) {
            q->bindValue(0, no);
            q->exec();
        }
        t.bindValue(0, ppt);
        t.bindValue(1, no);
        t.exec();
        cm.bindValue(0, cost);
        cm.bindValue(1, no);
        cm.exec();
    }
    db.commit();
}

// The stored payslip options with every employee's payslip, `prepare` setting the rest of the
// request, printed; its time in ms, or -1 when it printed nothing.
inline double printPayslips(const std::function<void(qv::PayslipRequest&)>& prepare)
{
    qv::resetPayslipRequest();
    qv::loadStoredPayslipOptions();
    qv::PayslipRequest& r = qv::payslipreq();
    r.earlychoice = QStringLiteral("A");
    prepare(r);
    QElapsedTimer timer;
    timer.start();
    const bool ok = qv::b67preview();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return ok ? ms : -1;
}

} // namespace payslipbench
