#pragma once
// The company the leave benchmarks share: `employees` employees at one pay point, each with a leave
// allowance of 2.5 days a period, and for each of the twelve periods of tax year 2025 a pay history
// row and one day of normal leave taken; committed.
#include "benchfixture.h"

#include <QSqlQuery>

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

} // namespace benchfixture
