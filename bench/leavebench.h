#pragma once
// The company the leave benchmarks share: `employees` employees at one pay point, each with a leave
// allowance of 2.5 days a period, and for each of the twelve periods of tax year 2025 a pay history
// row and one day of normal leave taken; committed.
#include "benchfixture.h"

#include <QSqlQuery>
#include <functional>

namespace benchfixture {

inline void fillLeaveCompany(qv::Database& db, int employees)
{
    addYearEndCompany(db);
    qv::Context& c = qv::ctx();
    c.yearupdates = 12;
    c.p7flag88 = QStringLiteral("Y");
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')"));
    db.exec(QStringLiteral("insert into QVLVETYPE (L2COMP, L2LVETYPE, L2DESC, L2MAX) values ('ABC', 'LE', 'Normal Leave', 0)"));
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ABSENT, M1ENDYR, M1CURRENT, M1DAYS) "
                                                  "values ('ABC', ?, ?, 'A', '001', 'N', 0, 'Y', 22)"));
        QSqlQuery& money = db.prepared(QStringLiteral("insert into QVMONEY (M2COMP, M2NUMBER, M2LVEALLOW) values ('ABC', ?, 2.5)"));
        QSqlQuery& l = db.prepared(QStringLiteral("insert into QVLTRAN (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM, L3QTY, "
                                                  "L3ACTYEAR, L3TDESC, L3LDESC, L3PAYDATE) values ('ABC', ?, 2025, ?, 'LE', 'T', ?, -1, 2025, 'Taken', "
                                                  "'Normal Leave', ?)"));
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1ACTYEAR, T1LVEALLOW, T1CILL, T1PAYDATE) "
                                                  "values ('ABC', ?, 2025, ?, 2025, 2.5, 0, ?)"));
        for (int i = 1; i <= employees; ++i) {
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.exec();
            money.bindValue(0, number(i));
            money.exec();
            for (int p = 1; p <= 12; ++p) {
                const QString pay = QStringLiteral("25/%1/2025").arg(p, 2, 10, QLatin1Char('0'));
                l.bindValue(0, number(i));
                l.bindValue(1, p);
                l.bindValue(2, QStringLiteral("2025/%1/10").arg(p, 2, 10, QLatin1Char('0')));
                l.bindValue(3, pay);
                l.exec();
                t.bindValue(0, number(i));
                t.bindValue(1, p);
                t.bindValue(2, pay);
                t.exec();
            }
        }
    }
    db.commit();
}

// The rows the leave reports read, selected plainly: every QVMASTER, QVLTRAN, QVTRAN and QVMONEY
// row of the company, one value of each taken; the number of rows.
inline int selectLeaveRows(qv::Database& db)
{
    int selected = 0;
    for (const char* sql : {"select m1number, m1name, m1ppt, m1days, m1current from qvmaster where m1comp = 'ABC'",
                            "select l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3qty, l3paydate, l3tdesc, l3ldesc, l3from, l3to "
                            "from qvltran where l3comp = 'ABC'",
                            "select t1number, t1year, t1period, t1lveallow, t1cill, t1paydate from qvtran where t1comp = 'ABC'",
                            "select m2number, m2lveallow from qvmoney where m2comp = 'ABC'"}) {
        QSqlQuery q = db.exec(QString::fromLatin1(sql));
        while (q.next()) {
            ++selected;
            (void)q.value(0);
        }
    }
    db.commit();
    return selected;
}

// One run of a leave report: its own time and the engine's drawing of its layout, in milliseconds.
struct LeaveRunTimes {
    double run = 0, draw = 0;
};

// Three rounds of the plain select followed by the report's run: the best plain time, the best
// run with its drawing time, and the rows the select read.
struct LeaveBest {
    double plain = 0, run = 0, draw = 0;
    int selected = 0;
};

inline LeaveBest bestOfThree(qv::Database& db, const std::function<LeaveRunTimes()>& run)
{
    LeaveBest b;
    for (int round = 0; round < 3; ++round) {
        const double p = timeIt([&] { b.selected = selectLeaveRows(db); });
        const LeaveRunTimes r = run();
        if (round == 0 || p < b.plain)
            b.plain = p;
        if (round == 0 || r.run < b.run) {
            b.run = r.run;
            b.draw = r.draw;
        }
    }
    return b;
}

} // namespace benchfixture
