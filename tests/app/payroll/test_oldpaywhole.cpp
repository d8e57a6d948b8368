// The old pay generation end to end with the program's own steps, on a company made by the take-on
// run: a dozen employees (local, US$, both, a leaver, a starter, an absentee, a loan, leave paid
// ahead, medical aid, one paying his net to another, deductions above the pay, cash with coinage)
// in the currency modes N, A, E and C, monthly and weekly. The period's totals (QVCOTOTS, QVCONTROL,
// QVCASH, QVPPT) must be the sums of the employees' own rows, a repeated run must leave the same
// rows, a run killed in a child process (in the employees, in the totals) or failing a post in the
// totals must leave every table as before, and a second company with the same employee numbers is
// never touched.
#include "app/qvmenuscr.h"
#include "common/dates.h"
#include "common/runlock.h"
#include "payroll/records/cotaccum.h"
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/oldpay/oldpaytotals.h"
#include "payroll/rules/payrun.h"
#include "screens/common/screenregistry.h"
#include "screens/payroll/payrollscreens.h"
#include "screens/payroll/qvoldpaygenscr.h"
#include "support/childrun.h"
#include "support/payruncompany.h"
#include "app/companytables.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace qv;
using namespace qv::oldpay;

namespace {

using apptest::Rows;
using apptest::allTables;

Outcome runOld()
{
    installPaySteps();
    resetPayGen();
    resetOldRun();
    oldrun().fullrun = true;
    const Outcome o = startOldPayGeneration();
    dm().ibquorin.commit();
    return o;
}

class OldPayWhole : public qvtest::PayRunCompany<> {
protected:
    QString ppt1, ppt2, mode;

    void makeCompany(const QString& currency, const QString& paid = QStringLiteral("M"))
    {
        takeOnCompany(paid);
        if (HasFatalFailure())
            return;
        ppt1 = ppt;
        ppt2 = QStringLiteral("  2");
        mode = currency;
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) values ('ABC', ?, 'Branch', 1, 1, 'N')"),
             {ppt2});
        exec(QStringLiteral("update qvparam set p7flag122 = ?, p7nstamt = 40, p7flag99 = 'Y', p7flag37 = 'Y', p7flag57 = 'Y' where p7comp = 'ABC'"),
             {mode});
        if (mode != QLatin1String("N"))
            exec(QStringLiteral("update qvcodates set c3crossrate = 5000 where c3comp = 'ABC'"));
        // A company paid in both currencies prints the two-currency payslip: the screen sets it so
        // before the run, and the run stores it.
        if (mode == QLatin1String("E") || mode == QLatin1String("C"))
            exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
        addEmployees();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    void employee(const QString& number, const QString& at, double zwg, double usd, const QString& more = QString())
    {
        createEmployee(number, at, QString(), number.toInt() % 2 ? QStringLiteral("M") : QStringLiteral("F"));
        if (mode == QLatin1String("A")) {
            zwg = usd + std::round(zwg / 25 * 100) / 100;
            usd = 0;
        } else if (mode == QLatin1String("N")) {
            zwg += usd * 25;
            usd = 0;
        }
        const double days = ctx().c2normaltime > 0 ? ctx().c2normaltime : 22;
        exec(QStringLiteral("update qvmaster set m1salary = ?, m1nstsal = ?, m1idno = ?, m1pmethod = 'C', m1nstpmethod = 'C', m1rate = ?, "
                            "m1lrate = ?, m1nstrate = ? where m1comp = 'ABC' and m1number = ?"),
             {zwg, usd, QStringLiteral("63-1234%1A11").arg(number), std::round(zwg / days * 10000) / 10000,
              std::round(zwg / days * 10000) / 10000, std::round(usd / days * 10000) / 10000, number});
        if (!more.isEmpty())
            exec(QStringLiteral("update qvmaster set ") + more + QStringLiteral(" where m1comp = 'ABC' and m1number = ?"), {number});
    }
    double inPay(double amt) const { return mode == QLatin1String("A") ? std::round(amt / 25 * 100) / 100 : amt; }

    void addEmployees()
    {
        const QString payday = ctx().c2paydate;
        employee(QStringLiteral("00001"), ppt1, 30000, 0);                        // local salary
        employee(QStringLiteral("00002"), ppt1, 0, 800);                          // US$ salary
        employee(QStringLiteral("00003"), ppt1, 10000, 300);                      // both currencies
        employee(QStringLiteral("00004"), ppt1, 20000, 0);                        // a housing allowance
        addEarning(QStringLiteral("00004"), 1, 14, inPay(2500), 0, QStringLiteral("N"));
        employee(QStringLiteral("00005"), ppt2, 15000, 0);                        // leaves this period
        exec(QStringLiteral("update qvdates set d3end = ? where d3comp = 'ABC' and d3number = '00005'"), {payday});
        employee(QStringLiteral("00006"), ppt2, 18000, 0);                        // starts this period
        exec(QStringLiteral("update qvdates set d3start = ? where d3comp = 'ABC' and d3number = '00006'"), {payday});
        employee(QStringLiteral("00007"), ppt2, 25000, 0);                        // repays a loan
        addDeduction(QStringLiteral("00007"), 1, 4, inPay(1200), QStringLiteral("N"));
        employee(QStringLiteral("00008"), ppt2, 22000, 0);                        // leave paid one period ahead
        exec(QStringLiteral("update qvmoney set m2lveperiods = 1 where m2comp = 'ABC' and m2number = '00008'"));
        employee(QStringLiteral("00009"), ppt1, 40000, 0, QStringLiteral("m1paymedaid = 'Y'"));   // medical aid
        employee(QStringLiteral("00010"), ppt1, 12000, 0, QStringLiteral("m1masterman = '00001'"));   // pays his net to 00001
        employee(QStringLiteral("00011"), ppt2, 9000, 0, QStringLiteral("m1absent = 'Y'"));      // absent
        employee(QStringLiteral("00012"), ppt2, 1000, 0);                         // deductions above the pay
        addDeduction(QStringLiteral("00012"), 1, 4, inPay(5000), QStringLiteral("N"));
    }

    static QString withoutTimes(QString row)
    {
        static const QRegularExpression times(QStringLiteral("C7(START|END)TIME=[^|]*"));
        return row.replace(times, QString());
    }
    static Rows snapshot(const QStringList& leftOut = {})
    {
        dm().ibquorin.commit();
        Rows out;
        for (const QString& table : allTables()) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from %1").arg(table));
            QStringList rows;
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i)
                    if (!leftOut.contains(q.record().fieldName(i)))
                        cols << q.record().fieldName(i) + QLatin1Char('=') + q.value(i).toString();
                rows << withoutTimes(cols.join(QLatin1Char('|')));
            }
            rows.sort();
            out[table] = rows;
        }
        return out;
    }
    static void expectSame(const Rows& a, const Rows& b, const char* what)
    {
        for (const auto& [table, rows] : a) {
            const QStringList& other = b.at(table);
            EXPECT_EQ(rows.size(), other.size()) << what << " " << table.toStdString();
            for (int i = 0; i < std::min(rows.size(), other.size()); ++i) {
                const QStringList x = rows[i].split(QLatin1Char('|')), y = other[i].split(QLatin1Char('|'));
                QStringList moved;
                for (int k = 0; k < std::min(x.size(), y.size()); ++k)
                    if (x[k] != y[k])
                        moved << x[k] + QStringLiteral(" -> ") + y[k].section(QLatin1Char('='), 1);
                EXPECT_TRUE(moved.isEmpty()) << what << " " << table.toStdString() << " " << x.value(0).toStdString() << " "
                                             << x.value(1).toStdString() << ": " << moved.join(QStringLiteral(", ")).toStdString();
            }
        }
    }

    // Every total of the period against the sums of the employees' rows.
    void expectTotalsAreTheSums()
    {
        const QVariantList key{ctx().c2taxyear, ctx().c2period};
        const auto cot = [&](const char* ppt, const char* field) {
            return num(QStringLiteral("select coalesce(sum(%1), 0) from qvcotots where c7comp = 'ABC' and c7ppt %2 and c7taxyear = ? and c7period = ?")
                           .arg(QLatin1String(field), QLatin1String(ppt)),
                       key);
        };
        const auto sum = [&](const QString& sql) { return num(sql); };
        ASSERT_EQ(num(QStringLiteral("select count(*) from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"), key), 1);
        // The company row against the month-to-date rows of the employees paid.
        for (const auto& [tot, mtd] : std::vector<std::pair<const char*, const char*>>{
                 {"c7net", "m3net"}, {"c7payeamt", "m3paye"}, {"c7aidsamt", "m3aids"}, {"c7dedns", "m3dedns"}, {"c7odedns", "m3odedns"},
                 {"c7netsal", "m3netsal"}, {"c7nssaamt", "m3nssae"}, {"c7medaidamt", "m3medaide"}})
            EXPECT_EQ(cents(cot("= '999'", tot)), cents(sum(QStringLiteral("select coalesce(sum(%1), 0) from qvmtd where m3comp = 'ABC'").arg(QLatin1String(mtd)))))
                << mode.toStdString() << " " << tot << " against the sum of " << mtd;
        EXPECT_EQ(cents(cot("= '999'", "c7payenoaids")), cents(cot("= '999'", "c7payeamt") - cot("= '999'", "c7aidsamt")));
        // Each employee's levy is the one his PAYE in the totals holds: its 3/103 part (a cent either
        // way for the rounding of his PAYE parts).
        {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, m3paye, m3aids from qvmtd where m3comp = 'ABC'"));
            while (q.next())
                EXPECT_LE(std::llabs(cents(q.value(2).toDouble()) - cents(std::round(q.value(1).toDouble() * 3 / 103 * 100) / 100)), 1)
                    << mode.toStdString() << " " << q.value(0).toString().toStdString() << " PAYE " << q.value(1).toDouble() << " levy "
                    << q.value(2).toDouble();
        }
        // The salary is the salaries of the employees paid (QVPMASTER of those with a month-to-date row).
        EXPECT_EQ(cents(cot("= '999'", "c7salary")),
                  cents(sum(QStringLiteral("select coalesce(sum(m.m1salary), 0) from qvmaster m join qvmtd t on t.m3comp = m.m1comp and "
                                           "t.m3number = m.m1number where m.m1comp = 'ABC'"))));
        // The counts: each employee paid once, men and women, payslips.
        const double paid = sum(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC'"));
        EXPECT_EQ(cot("= '999'", "c7count"), paid);
        // The company record: the run's period (its count of current employees belongs to newer
        // databases only).
        EXPECT_EQ(num(QStringLiteral("select c2period from qvcompany where c2comp = 'ABC'")), double(ctx().startperiod));
        EXPECT_EQ(cot("= '999'", "c7male") + cot("= '999'", "c7female"), paid);
        EXPECT_EQ(cot("= '999'", "c7nprint") + cot("= '999'", "c7bprint") + cot("= '999'", "c7uprint"), paid);
        EXPECT_EQ(cot("= '999'", "c7fds") + cot("= '999'", "c7normal"), paid);
        // The pay points add up to the company.
        for (const char* f : {"c7net", "c7gross", "c7payeamt", "c7aidsamt", "c7count", "c7male", "c7female", "c7cashamt", "c7cash", "c7dedns"})
            EXPECT_EQ(cents(cot("= '999'", f)), cents(cot("<> '999'", f))) << mode.toStdString() << " " << f << " of the pay points";
        // The net is every employee's net, paid in cash.
        EXPECT_EQ(cents(cot("= '999'", "c7net")), cents(sum(QStringLiteral("select coalesce(sum(p5net), 0) from qvpmaster p join qvmtd t on "
                                                                          "t.m3comp = p.p5comp and t.m3number = p.p5number where p.p5comp = 'ABC'"))));
        // QVPPT's counts: the current employees of each pay point.
        for (const QString& p : {ppt1, ppt2})
            EXPECT_EQ(num(QStringLiteral("select p7curremp from qvppt where p1comp = 'ABC' and p1ppt = ?"), {p}),
                      cot(qPrintable(QStringLiteral("= '%1'").arg(p)), "c7count"))
                << p.toStdString();
        EXPECT_EQ(num(QStringLiteral("select p7curremp from qvppt where p1comp = 'ABC' and p1ppt = '999'")), paid);
        // QVCASH: the coinage of the employees of status "N".
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(c5zamt%1), 0) from qvcash where c5comp = 'ABC'").arg(k))),
                      cents(num(QStringLiteral("select coalesce(sum(c.c4zamt%1), 0) from qvcoin c join qvmaster m on m.m1comp = c.c4comp and "
                                               "m.m1number = c.c4number where c.c4comp = 'ABC' and coalesce(m.m1status, 'N') = 'N'")
                                    .arg(k))))
                << "coinage " << k;
        EXPECT_EQ(num(QStringLiteral("select count(*) from qvcash where c5comp = 'ABC'")), 1);
        expectControlTotalsAreTheSums();
    }

    // Each code's line of the company holds the sums of the pay points' lines of that code; line 409
    // is the deduction lines; line 410's net is its gross less them.
    void expectControlTotalsAreTheSums()
    {
        const QVariantList key{ctx().c2taxyear, ctx().c2period};
        const QString where = QStringLiteral(" from qvcontrol where c6comp = 'ABC' and c6taxyear = ? and c6period = ? ");
        ASSERT_GT(num(QStringLiteral("select count(*)") + where + QStringLiteral("and c6ppt = '999'"), key), 0);
        for (const char* side : {"a", "d"}) {
            const QString code = QStringLiteral("c6%1code").arg(QLatin1String(side));
            const QString amt = QStringLiteral("c6%1amt").arg(QLatin1String(side)), cnt = QStringLiteral("c6%1num").arg(QLatin1String(side));
            const auto byCode = [&](const char* ppt) {
                std::map<int, std::pair<long long, long long>> out;
                QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1, sum(%2), sum(%3)").arg(code, amt, cnt) + where +
                                                     QStringLiteral("and c6ppt %1 '999' and %2 is not null and c6seq < 408 group by %2")
                                                         .arg(QLatin1String(ppt), code),
                                                 key);
                while (q.next())
                    out[q.value(0).toInt()] = {cents(q.value(1).toDouble()), q.value(2).toLongLong()};
                return out;
            };
            EXPECT_EQ(byCode("="), byCode("<>")) << mode.toStdString() << " " << side << " side by code";
        }
        for (const QString& p : {ppt1, ppt2, QStringLiteral("999")}) {
            const QVariantList k{ctx().c2taxyear, ctx().c2period, p};
            const auto line = [&](const char* field, int seq) {
                return num(QStringLiteral("select coalesce(sum(%1), 0)").arg(QLatin1String(field)) + where + QStringLiteral("and c6ppt = ? and c6seq = %1").arg(seq), k);
            };
            const double deductions = num(QStringLiteral("select coalesce(sum(c6damt), 0)") + where +
                                              QStringLiteral("and c6ppt = ? and c6seq < 408 and c6dcode not in (96, 116)"),
                                          k);
            EXPECT_EQ(cents(line("c6damt", 409)), cents(deductions)) << mode.toStdString() << " " << p.toStdString() << " line 409";
            EXPECT_EQ(cents(line("c6damt", 410)), cents(line("c6aamt", 410) - line("c6damt", 409))) << p.toStdString() << " line 410";
        }
    }
};

class OldPayWholeModes : public OldPayWhole, public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {};

TEST_P(OldPayWholeModes, TotalsAreTheSumsOfTheEmployeesAndARepeatedRunGivesTheSameRows)
{
    makeCompany(QString::fromLatin1(std::get<0>(GetParam())), QString::fromLatin1(std::get<1>(GetParam())));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    // The employees paid have their month-to-date rows (the absentee none); the period is generated.
    EXPECT_GE(num(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC'")), 10.0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC' and m3number = '00011'")), 0.0) << "the absentee is not paid";
    EXPECT_EQ(scalar(QStringLiteral("select m1current from qvmaster where m1comp = 'ABC' and m1number = '00011'")).toString().trimmed(), QStringLiteral("N"));
    EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(oldrun().runcompleted, QStringLiteral("Y"));
    expectTotalsAreTheSums();
    // The deduction code table is left out: the deduction-code loader's one-time tidying (code 85
    // marked US$, its short name without its leading blank) happens in the second run's set-up.
    Rows first = snapshot();
    first.erase(QStringLiteral("QVDEDN"));
    ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    expectSame(first, snapshot(), "the run repeated");
}

INSTANTIATE_TEST_SUITE_P(ModesAndFrequencies, OldPayWholeModes,
                         ::testing::Values(std::make_tuple("N", "M"), std::make_tuple("A", "M"), std::make_tuple("E", "M"),
                                           std::make_tuple("C", "M"), std::make_tuple("N", "W")),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, const char*>>& info) {
                             return std::string(std::get<0>(info.param)) + std::get<1>(info.param);
                         });

// The money records' current marks after a full run, each as the run left it: a paid employee's
// the mark his record was written with, an absentee's (walked, no record written) and a row of no
// employee of the walk "N", whatever they held before; a second run, whose records of the paid
// employees may carry the mark they already hold, leaves the same marks.
TEST_F(OldPayWhole, MoneyMarksOfThePaidAndOfTheRest)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', '00099')"));
    exec(QStringLiteral("update qvmoney set m2curr = 'Y' where m2comp = 'ABC'"));
    exec(QStringLiteral("update qvmoney set m2curr = null where m2comp = 'ABC' and m2number = '00012'"));
    dm().ibquorin.commit();
    const auto marks = [] {
        std::map<QString, QString> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m2number, m2curr from qvmoney where m2comp = 'ABC'"));
        while (q.next())
            out[q.value(0).toString().trimmed()] = q.value(1).isNull() ? QStringLiteral("<null>") : q.value(1).toString().trimmed();
        return out;
    };
    for (int run = 1; run <= 2; ++run) {
        ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
        const std::map<QString, QString> m = marks();
        EXPECT_EQ(m.at(QStringLiteral("00001")), QStringLiteral("Y")) << "run " << run;
        EXPECT_EQ(m.at(QStringLiteral("00012")), QStringLiteral("Y")) << "run " << run;
        EXPECT_EQ(m.at(QStringLiteral("00011")), QStringLiteral("N")) << "run " << run << ": the absentee";
        EXPECT_EQ(m.at(QStringLiteral("00099")), QStringLiteral("N")) << "run " << run << ": no employee of the walk";
        int paid = 0;
        for (const auto& [number, mark] : m)
            paid += mark == QLatin1String("Y");
        EXPECT_EQ(double(paid), num(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC'"))) << "run " << run;
    }
}

// A run that reads nobody: the company record counts 100 employees of the year, the cash record is a
// row of zeros and the company row of the totals stands with no one counted.
TEST_F(OldPayWhole, NobodyReadAndNoCash)
{
    takeOnCompany();
    ASSERT_FALSE(HasFatalFailure());
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(num(QStringLiteral("select c2ytdemp from qvcompany where c2comp = 'ABC'")), 100.0);
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvcash where c5comp = 'ABC'")), 1.0);
    QStringList sums;
    for (int k = 1; k <= 7; ++k)
        sums << QStringLiteral("abs(c5zamt%1)").arg(k);
    EXPECT_EQ(num(QStringLiteral("select %1 + abs(c5zother) + abs(c5z50k) from qvcash where c5comp = 'ABC'").arg(sums.join('+'))), 0.0);
    EXPECT_EQ(num(QStringLiteral("select c7count from qvcotots where c7comp = 'ABC' and c7ppt = '999'")), 0.0);
}

// Arrears kept (p7flag114 "Y") without the manpower-development switch (p7flag37 "N"): the arrears
// are written under their own switch, each employee's his own; the levy fields are not written. The
// company's US$ rate is written as a copy rounded to cents and the context's rate stays as loaded.
TEST_F(OldPayWhole, ArrearsUnderTheirOwnSwitchEachEmployeesOwn)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("update qvparam set p7flag114 = 'Y', p7flag37 = 'N' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvmaster set m1arrears = 500, m1pdnow = 100 where m1comp = 'ABC' and m1number = '00001'"));
    exec(QStringLiteral("update qvmaster set m1arrears = 300, m1pdnow = 0 where m1comp = 'ABC' and m1number = '00004'"));
    exec(QStringLiteral("update qvcompany set c2usdrate = 1.23456 where c2comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    const auto company = [](const char* f) {
        return scalar(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999'").arg(QLatin1String(f)));
    };
    EXPECT_EQ(cents(company("c7arrears").toDouble()), cents(800));
    EXPECT_EQ(cents(company("c7pdnow").toDouble()), cents(100));
    EXPECT_FALSE(company("c7cfwd").isNull());
    EXPECT_TRUE(company("c7mandev").isNull()) << "the levy is not written without its switch";
    // Each employee's balance is his own.
    const double first = num(QStringLiteral("select m1outstbal from qvmaster where m1comp = 'ABC' and m1number = '00001'"));
    const double fourth = num(QStringLiteral("select m1outstbal from qvmaster where m1comp = 'ABC' and m1number = '00004'"));
    const double other = num(QStringLiteral("select m1outstbal from qvmaster where m1comp = 'ABC' and m1number = '00007'"));
    EXPECT_NE(cents(first), cents(fourth));
    EXPECT_EQ(cents(other), 0) << "an employee without arrears carries none of another's";
    EXPECT_EQ(cents(num(QStringLiteral("select sum(m1outstbal) from qvmaster where m1comp = 'ABC'"))), cents(company("c7bfwd").toDouble()));
    EXPECT_EQ(num(QStringLiteral("select c7usdrate from qvcotots where c7comp = 'ABC' and c7ppt = ?"), {ppt1}), 1.23);
    EXPECT_DOUBLE_EQ(ctx().c2usdrate, 1.23456);
}

// The basic pay of a required net: worked out on an employee in the run, written to his master row
// with the number of corrections; his pay on that basic then nets what was required.
TEST_F(OldPayWhole, BasicPayFromARequiredNet)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    installPaySteps();
    installOldPayStep(QStringLiteral("taxandnet"), [] {
        taxandnet();
        if (ctx().m1number.trimmed() != QLatin1String("00001"))
            return;
        paygen().m1netreqd = 20000;
        netgrossup();
    });
    resetPayGen();
    resetOldRun();
    ASSERT_EQ(startOldPayGeneration(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    const double basic = num(QStringLiteral("select m1basicreqd from qvmaster where m1comp = 'ABC' and m1number = '00001'"));
    EXPECT_GT(basic, 20000.0);
    EXPECT_GE(num(QStringLiteral("select m1numtries from qvmaster where m1comp = 'ABC' and m1number = '00001'")), 1.0);
    ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(num(QStringLiteral("select m1salary from qvmaster where m1comp = 'ABC' and m1number = '00001'")), basic);
    const double net = num(QStringLiteral("select m3net - m3roundall from qvmtd where m3comp = 'ABC' and m3number = '00001'"));
    EXPECT_NEAR(net, 20000.0, std::max(1.0, ctx().q1zwlmargin)) << "basic " << basic;
}

// Plain monthly employees (a local salary, an allowance, NSSA, a pension) through pay generation and
// through the old run: the same NSSA and pension, employee by employee. Both keep the year's
// deductible pension and NSSA within US$ 450 a month, at the cross rate of 25 11,250.00 a month, so
// the NSSA of 00001 (salary 30,000.00, NSSA 787.50 a month) comes off whole in each:
//   taxable (30,000.00 - 787.50) x 12 = 350,550.00; tax 76,605.00 + 3 % = 78,903.15;
//   PAYE 78,903.15 / 12 = 6,575.26
TEST_F(OldPayWhole, BothRunsTheSameContributionsEachItsOwnPaye)
{
    takeOnCompany();
    ASSERT_FALSE(HasFatalFailure());
    mode = QStringLiteral("N");
    ppt1 = ppt;
    employee(QStringLiteral("00001"), ppt, 30000, 0);
    employee(QStringLiteral("00002"), ppt, 18000, 0);
    addEarning(QStringLiteral("00002"), 1, 14, 2500, 0, QStringLiteral("N"));
    employee(QStringLiteral("00003"), ppt, 52000, 0);
    addDeduction(QStringLiteral("00003"), 1, 90, 1500, QStringLiteral("N"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const char* const fields[] = {"m3gross", "m3nssae", "m3pensione", "m3paye", "m3aids", "m3net"};
    const auto figures = [&fields]() {
        std::map<QString, std::vector<long long>> out;
        for (const char* n : {"00001", "00002", "00003"}) {
            std::vector<long long> v;
            for (const char* f : fields)
                v.push_back(cents(num(QStringLiteral("select %1 from qvmtd where m3comp = 'ABC' and m3number = ?").arg(QLatin1String(f)),
                                      {QString::fromLatin1(n)})));
            out[QString::fromLatin1(n)] = v;
        }
        return out;
    };
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    const auto paygen = figures();
    ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    const auto old = figures();
    for (const auto& [number, values] : paygen) {
        EXPECT_GT(values[0], 0) << number.toStdString();
        for (size_t k : {size_t(1), size_t(2)})
            EXPECT_EQ(values[k], old.at(number)[k]) << number.toStdString() << " " << fields[k] << ": pay generation " << values[k]
                                                    << ", old run " << old.at(number)[k];
        // Each run's net is its gross less what it deducted (the rounding of the net in the gross).
        for (const auto* run : {&values, &old.at(number)}) {
            const std::vector<long long>& v = *run;
            EXPECT_LE(std::llabs(v[5] - (v[0] - v[1] - v[2] - v[3])), 100) << number.toStdString();
        }
        // The AIDS levy is the 3/103 part of each run's PAYE.
        EXPECT_EQ(values[4], cents(std::round(values[3] * 3.0 / 103.0) / 100.0)) << number.toStdString() << " pay generation's levy";
        EXPECT_EQ(old.at(number)[4], cents(std::round(old.at(number)[3] * 3.0 / 103.0) / 100.0)) << number.toStdString() << " the old run's levy";
    }
    EXPECT_EQ(paygen.at(QStringLiteral("00001"))[3], 657526) << "pay generation's PAYE of 00001";
    EXPECT_EQ(old.at(QStringLiteral("00001"))[3], 657526) << "the old run's PAYE of 00001";
}

// A separate allowance run: no basic, salary or contribution is counted; the allowances, the PAYE
// and the levy it holds are, and they are the sums of the employees' month-to-date rows.
TEST_F(OldPayWhole, ASeparateAllowanceRun)
{
    takeOnCompany();
    ASSERT_FALSE(HasFatalFailure());
    mode = QStringLiteral("N");
    ppt1 = ppt;
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1reg, a1clear, a1rate) "
                        "values ('ABC', 71, 'Performance Award', 'Award', 'T', 'N', 'Y', 0)"));
    employee(QStringLiteral("00001"), ppt, 30000, 0);
    employee(QStringLiteral("00002"), ppt, 20000, 0);
    addEarning(QStringLiteral("00001"), 1, 71, 10000, 0, QStringLiteral("N"));
    addEarning(QStringLiteral("00002"), 1, 71, 4000, 0, QStringLiteral("N"));
    // The run's allowance is taxed in the run as irregular income (the separate-bonus switch "Y").
    exec(QStringLiteral("update qvcompany set c2f6 = '1', c2sepbonus = 'Y' where c2comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    const auto company = [](const char* f) {
        return num(QStringLiteral("select coalesce(%1, 0) from qvcotots where c7comp = 'ABC' and c7ppt = '999'").arg(QLatin1String(f)));
    };
    const auto mtd = [](const char* f) { return num(QStringLiteral("select coalesce(sum(%1), 0) from qvmtd where m3comp = 'ABC'").arg(QLatin1String(f))); };
    EXPECT_EQ(company("c7basic"), 0.0);
    EXPECT_EQ(company("c7salary"), 0.0);
    EXPECT_EQ(company("c7nssa"), 0.0);
    EXPECT_EQ(company("c7nssaamt"), 0.0);
    EXPECT_EQ(cents(company("c7allows")), cents(14000));
    EXPECT_EQ(cents(mtd("m3gross")), cents(14000));
    EXPECT_EQ(cents(company("c7payeamt")), cents(mtd("m3paye")));
    EXPECT_EQ(cents(company("c7aidsamt")), cents(mtd("m3aids")));
    EXPECT_EQ(cents(company("c7net")), cents(mtd("m3net")));
    EXPECT_EQ(scalar(QStringLiteral("select c7bonusrun from qvcotots where c7comp = 'ABC' and c7ppt = '999'")).toString().trimmed(), QStringLiteral("1"));
}

// The tax of a separate allowance run follows the company's separate-bonus switch: "Y" taxes the
// run's allowance at the margin of his year, "N" takes none. The year is his salary over the pays
// left, this one with them (the run pays none of it), and none of the allowance, which is taxed on
// top of it once:
//   period 1, salary 30,000.00, 12 pays: taxable 360,000.00, in the band of 30 % (336,000 to 672,000)
//   with the allowance of 100,000.00: 460,000.00, still in it: 30,000.00
//   irregular PAYE 30,000.00 + AIDS levy 900.00 = 30,900.00
TEST_F(OldPayWhole, TheSeparateRunIsTaxedByTheSeparateBonusSwitch)
{
    takeOnCompany();
    ASSERT_FALSE(HasFatalFailure());
    mode = QStringLiteral("N");
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1reg, a1clear, a1rate) "
                        "values ('ABC', 71, 'Performance Award', 'Award', 'T', 'N', 'Y', 0)"));
    employee(QStringLiteral("00001"), ppt, 30000, 0);
    addEarning(QStringLiteral("00001"), 1, 71, 100000, 0, QStringLiteral("N"));
    const struct {
        const char* sepbonus;
        double paye, levy;
    } cases[] = {{"Y", 30900.00, 900.00}, {"N", 0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string("c2sepbonus ") + k.sepbonus);
        exec(QStringLiteral("update qvcompany set c2f6 = '1', c2sepbonus = ? where c2comp = 'ABC'"), {QString::fromLatin1(k.sepbonus)});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
        const auto mtd = [](const char* f) {
            return num(QStringLiteral("select %1 from qvmtd where m3comp = 'ABC' and m3number = '00001'").arg(QLatin1String(f)));
        };
        EXPECT_EQ(cents(num(QStringLiteral("select p2taxable from qvpaye where p2comp = 'ABC' and p2number = '00001'"))), cents(360000));
        EXPECT_EQ(cents(num(QStringLiteral("select p2paye from qvpaye where p2comp = 'ABC' and p2number = '00001'"))), cents(k.paye));
        EXPECT_EQ(cents(mtd("m3paye")), cents(k.paye));
        EXPECT_EQ(cents(mtd("m3aids")), cents(k.levy));
        EXPECT_EQ(cents(mtd("m3net")), cents(100000 - k.paye));
    }
}

// A final FDS run: the company row carries no gross, salary or levy of the period, the pay points'
// rows are written, and the final-FDS-ready mark is cleared.
TEST_F(OldPayWhole, AFinalFdsRun)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("update qvcodates set c3finalfds = 'Y' where c3comp = 'ABC'"));
    exec(QStringLiteral("update qvquest set q1flag52 = 'Y' where q1comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    const auto company = [](const char* f) {
        return num(QStringLiteral("select coalesce(%1, 0) from qvcotots where c7comp = 'ABC' and c7ppt = '999'").arg(QLatin1String(f)));
    };
    EXPECT_EQ(company("c7gross"), 0.0);
    EXPECT_EQ(company("c7salary"), 0.0);
    EXPECT_EQ(company("c7mandev"), 0.0);
    EXPECT_EQ(scalar(QStringLiteral("select c7finalfds from qvcotots where c7comp = 'ABC' and c7ppt = '999'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(scalar(QStringLiteral("select q1flag52 from qvquest where q1comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
}

// The levy lines of the control totals count the employees levied at each pay point, the company's
// line all of them (not one a pay point).
TEST_F(OldPayWhole, LevyLinesCountTheEmployeesLevied)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    const QVariantList key{ctx().c2taxyear, ctx().c2period};
    for (const auto& [code, field] : std::vector<std::pair<int, const char*>>{{108, "m3mandev"}, {109, "m3stds"}}) {
        double all = 0;
        for (const QString& p : {ppt1, ppt2}) {
            const double levied = num(QStringLiteral("select count(*) from qvmtd t join qvmaster m on m.m1comp = t.m3comp and m.m1number = t.m3number "
                                                     "where t.m3comp = 'ABC' and m.m1ppt = ? and coalesce(t.%1, 0) <> 0")
                                          .arg(QLatin1String(field)),
                                      {p});
            all += levied;
            EXPECT_GT(levied, 1.0) << p.toStdString() << " " << field;
            EXPECT_EQ(num(QStringLiteral("select coalesce(sum(c6dnum), 0) from qvcontrol where c6comp = 'ABC' and c6taxyear = ? and c6period = ? "
                                         "and c6ppt = ? and c6dcode = %1 and c6seq < 408")
                              .arg(code),
                          {key[0], key[1], p}),
                      levied)
                << p.toStdString() << " levy line " << code;
        }
        EXPECT_EQ(num(QStringLiteral("select coalesce(sum(c6dnum), 0) from qvcontrol where c6comp = 'ABC' and c6taxyear = ? and c6period = ? "
                                     "and c6ppt = '999' and c6dcode = %1 and c6seq < 408")
                          .arg(code),
                      key),
                  all)
            << "the company's levy line " << code;
    }
}

// The blind, aged and disabled persons' credits of the period are the PAYE record's tax credits and
// come off his tax, the period's credit for each pay the year's tax is spread over (the first month
// of the year: nothing earlier): the same employee pays less PAYE once he is marked blind; nobody
// else has any.
TEST_F(OldPayWhole, TaxCreditsOfTheBlindAgedAndDisabled)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    const auto paye = [](const char* field, const char* number) {
        return num(QStringLiteral("select coalesce(%1, 0) from qvpaye where p2comp = 'ABC' and p2number = ?").arg(QLatin1String(field)),
                   {QString::fromLatin1(number)});
    };
    const double before = num(QStringLiteral("select m3paye from qvmtd where m3comp = 'ABC' and m3number = '00001'"));
    EXPECT_EQ(paye("p2taxcredits", "00001"), 0.0);
    exec(QStringLiteral("update qvmaster set m1blind = 'Y' where m1comp = 'ABC' and m1number = '00001'"));
    exec(QStringLiteral("update qvmaster set m1disabled = 'Y' where m1comp = 'ABC' and m1number = '00004'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    for (const char* n : {"00001", "00004"}) {
        EXPECT_GT(paye("p2taxcredits", n), 0.0) << n;
        EXPECT_EQ(cents(paye("p2payeafter", n)), cents(paye("p2payebefore", n) - paye("p2taxcredits", n) * paye("p2pdaysleft", n))) << n;
    }
    EXPECT_EQ(paye("p2taxcredits", "00007"), 0.0) << "no credit for an employee entitled to none";
    EXPECT_LT(num(QStringLiteral("select m3paye from qvmtd where m3comp = 'ABC' and m3number = '00001'")), before);
    const auto company = [](const char* f) {
        return num(QStringLiteral("select coalesce(%1, 0) from qvcotots where c7comp = 'ABC' and c7ppt = '999'").arg(QLatin1String(f)));
    };
    EXPECT_EQ(company("c7blind"), 1.0);
    EXPECT_EQ(company("c7disabled"), 1.0);
}

// The pay-point totals of one employee at their edges, each on the dozen employees of mode "N".
TEST_F(OldPayWhole, PayPointTotalsAtTheirEdges)
{
    const auto company = [](const char* f) {
        return num(QStringLiteral("select coalesce(%1, 0) from qvcotots where c7comp = 'ABC' and c7ppt = '999'").arg(QLatin1String(f)));
    };
    const auto mtd = [](const QString& f) { return num(QStringLiteral("select coalesce(sum(%1), 0) from qvmtd where m3comp = 'ABC'").arg(f)); };
    const auto rerun = [&](const QString& sql) {
        exec(sql);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    };
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());

    // Ages: exactly 55 at the pay date has no age band, and 55 at the end of the year is not aged;
    // 56 at the end of the year is.
    const QDate pay = shortTextToDate(ctx().c2paydate);
    ASSERT_TRUE(pay.isValid());
    exec(QStringLiteral("update qvdates set d3birth = ? where d3comp = 'ABC' and d3number = '00001'"),
         {shortDateText(pay.addYears(-55))});
    exec(QStringLiteral("update qvdates set d3birth = ? where d3comp = 'ABC' and d3number = '00004'"),
         {shortDateText(QDate(pay.year() - 56, 1, 1))});
    // Both medical aids: local and US$ amounts as entered on his money record.
    exec(QStringLiteral("update qvmaster set m1paymedaid = 'A' where m1comp = 'ABC' and m1number = '00007'"));
    rerun(QStringLiteral("update qvmoney set m2medaide = 100, m2medaidc = 100, m2nstmedaide = 10, m2nstmedaidc = 10 "
                         "where m2comp = 'ABC' and m2number = '00007'"));
    if (HasFatalFailure())
        return;
    const double paid = num(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC'"));
    EXPECT_EQ(company("c7age1") + company("c7age2") + company("c7age3"), paid - 2) << "55 and over: no band";
    EXPECT_EQ(company("c7aged"), 1.0) << "year-end age 55 is not aged, 56 is";
    EXPECT_NE(num(QStringLiteral("select m3medaide from qvmtd where m3comp = 'ABC' and m3number = '00007'")), 0.0);
    EXPECT_NE(num(QStringLiteral("select m3nstmedaide from qvmtd where m3comp = 'ABC' and m3number = '00007'")), 0.0);
    const double local = num(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC' and (coalesce(m3medaidc, 0) <> 0 or "
                                            "coalesce(m3medaide, 0) + coalesce(m3medaiddep, 0) <> 0)"));
    const double usd = num(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC' and (coalesce(m3nstmedaidc, 0) <> 0 or "
                                          "coalesce(m3nstmedaide, 0) + coalesce(m3umedaiddep, 0) <> 0)"));
    EXPECT_GE(usd, 1.0);
    EXPECT_EQ(company("c7medaid"), local + usd) << "both medical aids count twice";
    // Line 408 with both amounts 0 is never written.
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6seq = 408 and coalesce(c6aamt, 0) = 0 "
                                 "and coalesce(c6damt, 0) = 0")),
              0.0);

    // No pays left (the last pay of the year behind): no basic, salary, allowance; deductions, PAYE
    // and contributions still added.
    // The run's pays left are made 0 once the employee's tax is worked, before he is counted.
    ASSERT_TRUE(a003startup());
    installPaySteps();
    installOldPayStep(QStringLiteral("countcategories"), [] {
        countcategories();
        ctx().c2pdaysleft = 0;
        oldrun().companypdaysleft = 0;
    });
    resetPayGen();
    resetOldRun();
    oldrun().fullrun = true;
    ASSERT_EQ(startOldPayGeneration(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(company("c7basic"), 0.0);
    EXPECT_EQ(company("c7salary"), 0.0);
    EXPECT_EQ(company("c7allows"), 0.0);
    EXPECT_GT(mtd(QStringLiteral("m3dedns")), 0.0);
    EXPECT_EQ(cents(company("c7dedns")), cents(mtd(QStringLiteral("m3dedns"))));
    EXPECT_EQ(cents(company("c7payeamt")), cents(mtd(QStringLiteral("m3paye"))));
    EXPECT_EQ(cents(company("c7nssaamt")), cents(mtd(QStringLiteral("m3nssae"))));
    // The pay points count the contributions with no pays left; the company row takes those counts
    // only while pays are left.
    EXPECT_EQ(num(QStringLiteral("select sum(coalesce(c7nssa, 0) + coalesce(c7nonssa, 0)) from qvcotots where c7comp = 'ABC' and c7ppt <> '999'")),
              num(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC'")))
        << "the contributions are counted with no pays left";
    EXPECT_EQ(company("c7nssa") + company("c7nonssa"), 0.0);
}

// A weekly company outside the month end: with c2f2 "Y" nobody is counted under pension; with "N"
// every employee with a pension is.
TEST_F(OldPayWhole, WeeklyPensionCountedByItsFrequencySwitch)
{
    makeCompany(QStringLiteral("N"), QStringLiteral("W"));
    ASSERT_FALSE(HasFatalFailure());
    // Pensions as entered on the money records of two members.
    exec(QStringLiteral("update qvcompany set c2autopension = 'N' where c2comp = 'ABC'"));
    exec(QStringLiteral("update qvmaster set m1penfl = 'Y' where m1comp = 'ABC' and m1number in ('00001', '00004')"));
    exec(QStringLiteral("update qvmoney set m2pensione = 300, m2pensionc = 300 where m2comp = 'ABC' and m2number in ('00001', '00004')"));
    const auto pensions = [] {
        return num(QStringLiteral("select coalesce(c7pension, 0) from qvcotots where c7comp = 'ABC' and c7ppt = '999'"));
    };
    for (const char* f2 : {"Y", "N"}) {
        exec(QStringLiteral("update qvcompany set c2f2 = ?, c2monthend = 'N' where c2comp = 'ABC'"), {QString::fromLatin1(f2)});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
        if (*f2 == 'Y')
            EXPECT_EQ(pensions(), 0.0) << "c2f2 Y outside the month end";
        else
            EXPECT_EQ(pensions(), 2.0) << "c2f2 N: both members";
    }
}

// Payslip layout "T": an employee with 9 earnings lines gets the plain payslip "B", one with 10 the
// tabulated "T", and each is counted under his own kind.
TEST_F(OldPayWhole, TabulatedPayslipFromTheTenthEarningsLine)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("update qvparam set p7flag68 = 'T', p7flag52 = 'Y' where p7comp = 'ABC'"));   // twenty allowances
    for (int code = 71; code <= 79; ++code) {
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1reg, a1clear, a1rate) "
                            "values ('ABC', ?, ?, ?, 'T', 'Y', 'N', 0)"),
             {code, QStringLiteral("Allowance %1").arg(code), QStringLiteral("Allow %1").arg(code)});
        addEarning(QStringLiteral("00001"), code - 70, code, 100, 0, QStringLiteral("N"));   // nine lines
        addEarning(QStringLiteral("00004"), code - 69, code, 100, 0, QStringLiteral("N"));   // his housing and nine: ten
    }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    static std::map<QString, std::pair<int, QString>> kinds;
    kinds.clear();
    installPaySteps();
    installOldPayStep(QStringLiteral("paysliptype"), [] {
        paysliptype();
        kinds[ctx().m1number.trimmed()] = {payemp().loadedcount, oldwork().payslipkind};
    });
    resetPayGen();
    resetOldRun();
    oldrun().fullrun = true;
    ASSERT_EQ(startOldPayGeneration(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(kinds[QStringLiteral("00001")], std::make_pair(9, QStringLiteral("B")));
    EXPECT_EQ(kinds[QStringLiteral("00004")], std::make_pair(10, QStringLiteral("T")));
    EXPECT_EQ(num(QStringLiteral("select c7nprint from qvcotots where c7comp = 'ABC' and c7ppt = '999'")), 1.0);
}

// From the menu item: F9 on the screen runs the period with the program's steps, commits it, and the
// control totals report of the period is written after the commit.
TEST_F(OldPayWhole, TheScreenRunsThePeriodAndWritesTheControlTotals)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("update qvparam set p7flag88 = 'N' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    installPaySteps();
    resetPayGen();
    installPayrollScreens();
    screens().setModalRunner([](QDialog* d) {
        auto* screen = qobject_cast<Tqvoldpaygen*>(d);
        if (!screen)
            return 0;
        screen->show();
        QApplication::processEvents();
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(screen->edtcompany, &f9);
        return screen->result();
    });
    Tqvmenu menu;
    dialogs->setDefaultAnswer(Answer::No);   // no backups
    menu.click(QStringLiteral("Pay Run|Useful Extras|Old Pay Generation"));
    screens().setModalRunner({});
    dm().ibquorin.rollback();   // what the run committed stands
    EXPECT_EQ(oldrun().runcompleted, QStringLiteral("Y")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvcotots where c7comp = 'ABC' and c7ppt = '999'")), 1.0);
    expectTotalsAreTheSums();
    QString pdf;
    QDirIterator it(filesFolder(), {QStringLiteral("*Control Per*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pdf = it.next();
    EXPECT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
}

// A post of the totals that the database refuses (a trigger raising an error on the table): the run
// fails and every table stands as before, for each record of the end of the run.
TEST_F(OldPayWhole, AFailedPostInTheTotalsKeepsNothing)
{
    makeCompany(QStringLiteral("E"));
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("create exception qv_forced 'the post is refused'"));
    dm().ibquorin.commit();
    const Rows before = snapshot();
    // The company row is also written by the run lock: only the run's counts are refused there.
    const std::vector<std::tuple<const char*, const char*, const char*>> refusals{
        {"QVCOMPANY", "if (new.c2ytdemp is distinct from old.c2ytdemp) then exception qv_forced;", "Company File Posting Error"},
        {"QVCONTROL", "exception qv_forced;", "Qvcontrol Posting Error This Ppt"},
        {"QVCASH", "exception qv_forced;", "Qvcash Posting Error"},
        {"QVCOTOTS", "exception qv_forced;", "Pay Point Cotots"},
        {"QVPPT", "exception qv_forced;", "QV_FORCED"},
    };
    for (const auto& [table, body, message] : refusals) {
        SCOPED_TRACE(table);
        dm().closeAll();
        exec(QStringLiteral("create trigger qv_refuse for %1 before insert or update as begin %2 end").arg(QLatin1String(table), QLatin1String(body)));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        resetPayGen();
        dialogs->clear();
        EXPECT_EQ(runOld(), Outcome::Failed) << dialogs->texts().join('\n').toStdString();
        EXPECT_TRUE(dialogs->texts().join('\n').contains(QLatin1String(message))) << dialogs->texts().join('\n').toStdString();
        dm().closeAll();
        exec(QStringLiteral("drop trigger qv_refuse"));
        dm().ibquorin.commit();
        expectSame(before, snapshot(), table);
    }
}

// The walk sends the employees' new rows of its work tables to the database in blocks: a row the
// database refuses then (an employee's row of each such table in turn) fails the run, names him
// and the engine's reason, and leaves every table as before.
TEST_F(OldPayWhole, ARefusedRowOfTheWalkFailsTheRunAndKeepsNothing)
{
    makeCompany(QStringLiteral("E"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    exec(QStringLiteral("create exception qv_forced 'the row is refused'"));
    dm().ibquorin.commit();
    // (The company's run writes no pay lines, QVPAYLINE.)
    const std::vector<std::pair<const char*, const char*>> tables{
        {"QVPAYE", "P2"}, {"QVMTD", "M3"}, {"QVCOIN", "C4"}, {"QVPAYALLOW", "P3"}, {"QVPAYDEDN", "P4"}, {"QVPMASTER", "P5"}};
    for (const auto& [table, prefix] : tables) {
        SCOPED_TRACE(table);
        // The first employee with a row of the table.
        const QString who = scalar(QStringLiteral("select min(%2number) from %1 where %2comp = 'ABC'").arg(QLatin1String(table), QLatin1String(prefix)))
                                .toString()
                                .trimmed();
        ASSERT_FALSE(who.isEmpty());
        dm().closeAll();
        // His pay-master row stands from the first run and would be updated: without it, it is
        // inserted again.
        if (QLatin1String(table) == QLatin1String("QVPMASTER")) {
            exec(QStringLiteral("delete from qvpmaster where p5comp = 'ABC' and trim(p5number) = '%1'").arg(who));
            dm().ibquorin.commit();
        }
        const Rows before = snapshot();
        exec(QStringLiteral("create trigger qv_refuse for %1 before insert as begin if (new.%2number = '%3') then exception qv_forced; end")
                 .arg(QLatin1String(table), QLatin1String(prefix), who));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        resetPayGen();
        dialogs->clear();
        EXPECT_EQ(runOld(), Outcome::Failed) << dialogs->texts().join('\n').toStdString();
        const QString said = dialogs->texts().join('\n');
        EXPECT_TRUE(said.contains(who) && said.contains(QStringLiteral("the row is refused"))) << said.toStdString();
        dm().closeAll();
        exec(QStringLiteral("drop trigger qv_refuse"));
        dm().ibquorin.commit();
        expectSame(before, snapshot(), table);
    }
}

// A second company with the same employee numbers in the same database: the run of "ABC" leaves it
// row for row as it was.
TEST_F(OldPayWhole, ASecondCompanyWithTheSameNumbersIsUntouched)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    const QStringList tables = allTables();
    // Every row of "ABC" copied to "XYZ".
    for (const QString& table : tables) {
        const QSqlRecord rec = dm().ibquorin.sql().record(table);
        QString compcol;
        for (int i = 0; i < rec.count(); ++i)
            if (rec.fieldName(i).endsWith(QLatin1String("COMP"), Qt::CaseInsensitive) && rec.fieldName(i).size() <= 6) {
                compcol = rec.fieldName(i);
                break;
            }
        if (compcol.isEmpty())
            continue;
        QStringList cols, sel;
        for (int i = 0; i < rec.count(); ++i) {
            cols << rec.fieldName(i);
            sel << (rec.fieldName(i) == compcol ? QStringLiteral("'XYZ'") : rec.fieldName(i));
        }
        exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4 = 'ABC'").arg(table, cols.join(','), sel.join(','), compcol));
    }
    dm().ibquorin.commit();
    const auto xyz = [&tables]() {
        Rows out;
        for (const QString& table : tables) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from %1").arg(table));
            QStringList rows;
            while (q.next()) {
                QStringList cols;
                bool theirs = false;
                for (int i = 0; i < q.record().count(); ++i) {
                    cols << q.value(i).toString();
                    theirs = theirs || q.value(i).toString().trimmed() == QLatin1String("XYZ");
                }
                if (theirs)
                    rows << cols.join('|');
            }
            rows.sort();
            out[table] = rows;
        }
        return out;
    };
    const Rows before = xyz();
    ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    const Rows after = xyz();
    for (const auto& [table, rows] : before)
        EXPECT_EQ(rows, after.at(table)) << table.toStdString();
}

// Another station holding the major-run lock: the run is refused and nothing is written.
TEST_F(OldPayWhole, AnotherStationsRunLockRefusesTheRun)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    dm().ibquorin.commit();
    const Rows before = snapshot();
    dialogs->answer(Answer::No);
    EXPECT_EQ(runOld(), Outcome::Refused) << dialogs->texts().join('\n').toStdString();
    expectSame(before, snapshot(), "refused");
}

// The child's part of the kill tests: a run on the parent's company that dies in its fourth employee
// ("employees") or in the company totals ("totals").
TEST(OldPayWholeChild, RunAndDie)
{
    const QByteArray file = qgetenv("QV_OLDPAY_CHILD_DB");
    if (file.isEmpty())
        GTEST_SKIP() << "started only by the kill tests";
    const bool intotals = qgetenv("QV_OLDPAY_CHILD_WHERE") == "totals";
    ScopedSession session;
    qvtest::ScriptedDialogsGuard dialogs;
    progress().setProcessEvents(false);
    dm().ibquorin.setDatabaseName(QString::fromLocal8Bit(file));
    dm().ibquorin.open();
    ctx().c2comp = QStringLiteral("ABC");
    ASSERT_TRUE(a003startup());
    installPaySteps();
    static int employees = 0;
    if (intotals) {
        installOldPayStep(QStringLiteral("cototsrecords"), [] {
            postcotots();
            std::raise(SIGKILL);
        });
    } else {
        installOldPayStep(QStringLiteral("postmoney"), [] {
            if (++employees == 4)
                std::raise(SIGKILL);
            postmoney();
        });
    }
    resetPayGen();
    resetOldRun();
    oldrun().fullrun = true;
    startOldPayGeneration();
    FAIL() << "the run was not stopped";
}

TEST_F(OldPayWhole, KilledInTheEmployeesOrInTheTotalsLeavesTheDatabaseAsBefore)
{
    makeCompany(QStringLiteral("E"));
    ASSERT_FALSE(HasFatalFailure());
    // The run lock: the mark and the station holding it.
    const QStringList lock{QStringLiteral("C2POWERON"), QStringLiteral("C2POWERHOLDER")};
    const Rows before = snapshot(lock);
    const QString file = dm().ibquorin.databaseName();
    for (const char* where : {"employees", "totals"}) {
        SCOPED_TRACE(where);
        dm().closeAll();
        dm().ibquorin.close();
        qputenv("QV_OLDPAY_CHILD_WHERE", where);
        const int status = qvtest::runChildTest("OldPayWholeChild.RunAndDie", "QV_OLDPAY_CHILD_DB", QFile::encodeName(file));
        ASSERT_TRUE(qvtest::killedBySigkill(status)) << "child status " << status;
        dm().ibquorin.open();
        expectSame(before, snapshot(lock), where);
        // Only the run lock stands, and it is cleared as the override clears it.
        ASSERT_TRUE(a003startup());
        EXPECT_EQ(scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
        a17poweroff();
    }
    // Then the run goes through and meets the totals.
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(runOld(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    expectTotalsAreTheSums();
}

} // namespace
