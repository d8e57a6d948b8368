/*
 * Prepares the settings a pay calculation reads, stores the rows it works on, and reads earning
 * and deduction rows back for comparison. SetUp fills the shared context and run state once the
 * base class has built the database; monthlyCompany, addEmployee, addEarn and addLess then store
 * what a test needs, the last three through insertRow. lines commits first and returns the stored
 * rows as Line values, which compare with those built by lineOf. The context is shared state, so a
 * test changes its switches after SetUp and before the routine under test.
 */
#pragma once
// A company database (company ABC beside company XYZ, tax year 2024) for the pay calculation's
// table routines, with helpers that insert employees and their rows and read stored rows back.
#include "common/companytest.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payrun.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace paytest {

class PayrollTest : public qvtest::CompanyTest {
protected:
    // Held as a member so that the guard lasts as long as the fixture of one test; derived tests
    // read the messages shown through it.
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::Context& c = qv::ctx();
        c.m1number = QStringLiteral("00001");
        c.m1cost = QStringLiteral("ADMIN");
        c.m1ppt = QStringLiteral("  1");
        c.p7flag122 = QStringLiteral("N");
        c.c2f6 = QStringLiteral("N");
        qv::payrun().empstatus = QStringLiteral("Y");
    }

    // A monthly company paying in local currency, in period 3 of 2024, with the run's context set to it.
    void monthlyCompany(const QString& comp, const QString& name)
    {
        exec(QStringLiteral("insert into qvcompany (c2comp, c2name, c2taxyear, c2period, c2paydate, c2country, c2paid, c2sw, c2poweron) "
                            "values (?, ?, 2024, 3, '25/03/2024', 'Zim', 'M', 'S', 'N')"),
             {comp, name});
        qv::Context& c = qv::ctx();
        // Period, pay date, frequency and country repeat the values of the row just inserted, so a
        // change on one side has to be made on the other too.
        c.c2period = 3;
        c.startperiod = 3;
        c.c2paydate = QStringLiteral("25/03/2024");
        c.c2paid = QStringLiteral("M");
        c.c2country = QStringLiteral("Zim");
        c.c3finalfds = QStringLiteral("N");
        c.p7flag43 = QStringLiteral("N");
        c.p7flag68 = QStringLiteral("B");
        c.p7flag122 = QStringLiteral("N");
        c.absentmode = QStringLiteral("Y");
        c.accesslevel = QStringLiteral("Y");
    }

    // The map yields its columns in key order, and name, mark and value are appended in the same
    // pass, so the n-th mark belongs to the n-th column: E2SEQ 1 with E2AMT 5 gives "(E2AMT,E2SEQ)
    // values (?,?)" with 5 and 1 bound. Table and column names go into the text as they are; an
    // empty map gives no valid statement.
    void insertRow(const QString& table, const QVariantMap& cols)
    {
        QStringList names, marks;
        QVariantList binds;
        for (auto it = cols.begin(); it != cols.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(','), marks.join(',')), binds);
    }

    void addEmployee(const QString& number, const QString& comp = QStringLiteral("ABC"))
    {
        insertRow(QStringLiteral("QVMASTER"), {{"M1COMP", comp}, {"M1NUMBER", number}, {"M1IDNO", QStringLiteral("ID") + number},
                                               {"M1NAME", QStringLiteral("Moyo")}, {"M1FIRST", QStringLiteral("Tendai")}});
    }

    void addEarn(int seq, int code, double amt, double qty = 0, const QString& number = QStringLiteral("00001"),
                 const QString& comp = QStringLiteral("ABC"))
    {
        insertRow(QStringLiteral("QVEARN"), {{"E2COMP", comp}, {"E2NUMBER", number}, {"E2SEQ", seq}, {"E2ALLOW", code},
                                             {"E2AMT", amt}, {"E2QTY", qty}});
    }

    void addLess(int seq, int code, double amt, const QString& number = QStringLiteral("00001"),
                 const QString& comp = QStringLiteral("ABC"))
    {
        insertRow(QStringLiteral("QVLESS"), {{"L1COMP", comp}, {"L1NUMBER", number}, {"L1SEQ", seq}, {"L1DEDN", code}, {"L1AMT", amt}});
    }

    // Commits the data module's work so that new statements and cursors see it.
    void commit() { qv::dm().ibquorin.commit(); }

    struct Line {
        int seq = 0, code = 0;
        double amt = 0, qty = 0;
        QString cost, curr, ppt;
        // Amounts are compared exactly, without a tolerance; quantity, cost, currency and pay
        // point may differ between equal lines.
        bool operator==(const Line& o) const { return seq == o.seq && code == o.code && amt == o.amt; }
    };
    // A line to compare with: only its number, code and amount count.
    static Line lineOf(int seq, int code, double amt)
    {
        Line l;
        l.seq = seq;
        l.code = code;
        l.amt = amt;
        return l;
    }
    // The stored rows of `table` (QVEARN or QVLESS) of an employee, in line order.
    std::vector<Line> lines(const QString& table, const QString& number = QStringLiteral("00001"),
                            const QString& comp = QStringLiteral("ABC"))
    {
        commit();
        const bool earn = table == QLatin1String("QVEARN");
        const QString p = earn ? QStringLiteral("E2") : QStringLiteral("L1");
        // For QVEARN the list starts E2SEQ, E2ALLOW, E2AMT, E2QTY; for another name it starts
        // L1SEQ, L1DEDN, L1AMT and a constant 0, which keeps the positions read below the same for
        // both tables.
        const QString sql = QStringLiteral("select %1SEQ, %1%2, %1AMT, %3, %1COST, %1CURR, %1PPT from %4 where %1COMP = ? and "
                                           "%1NUMBER = ? order by %1SEQ")
                                .arg(p, earn ? QStringLiteral("ALLOW") : QStringLiteral("DEDN"),
                                     earn ? QStringLiteral("E2QTY") : QStringLiteral("0"), table);
        std::vector<Line> out;
        QSqlQuery q = qv::dm().ibquorin.exec(sql, {comp, number});
        while (q.next()) {
            Line l;
            l.seq = q.value(0).toInt();
            l.code = q.value(1).toInt();
            l.amt = q.value(2).toDouble();
            l.qty = q.value(3).toDouble();
            l.cost = q.value(4).toString().trimmed();
            l.curr = q.value(5).toString().trimmed();
            // Left untrimmed, since pay point codes carry leading blanks ("  1") that trimmed()
            // would remove.
            l.ppt = q.value(6).toString();
            out.push_back(l);
        }
        return out;
    }
};

} // namespace paytest
