// A whole company's pay run with the program's own steps, on a company made by the take-on run:
// a dozen employees across the currencies (local, US$, both with a US$ line), a leaver, a starter,
// a loan, leave paid in advance, medical aid, overtime, an absent employee and one whose deductions
// exceed his pay. The period's totals (QVCOTOTS, QVCONTROL, QVCASH) must equal the sums of the
// employees' own records, the run repeated must leave every table of the database (the code tables
// among them) as the first run left it, a run killed part-way must leave the database as it was,
// and every payslip must print its stored figures and balance.
#include "common/questrec.h"
#include "input/userimport.h"
#include "payroll/records/takehomepay.h"
#include "payroll/records/writeback.h"
#include "reports/payslips/payslipforms.h"
#include "reports/payslips/payslips.h"
#include "reports/pdftext.h"
#include "periods/payupdate.h"
#include "support/childrun.h"
#include "periods/takeon.h"
#include "support/payruncompany.h"
#include "app/companytables.h"

#include <QCoreApplication>
#include <QSet>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <array>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <tuple>

using namespace qv;

namespace {

using apptest::Rows;
// Every table of the company's database, by name: what a run writes and what it only reads (the
// code tables among them) must stand as a repeated run leaves them.
using apptest::allTables;

class PayRunWhole : public qvtest::PayRunCompany<> {
protected:
    QString ppt1, ppt2;
    QString mode;

    // The company as the take-on run makes it, for tax year 2025, in currency mode `mode`, paid
    // monthly unless `paid` says otherwise ("W" weekly, "F" fortnightly).
    void makeCompany(const QString& mode, const QString& paid = QStringLiteral("M"))
    {
        takeOnCompany(paid);
        if (HasFatalFailure())
            return;
        // A second pay point beside the take-on's own.
        ppt1 = ppt;
        ppt2 = QStringLiteral("  2");
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) values ('ABC', ?, 'Branch', 1, 1, 'N')"),
             {ppt2});
        exec(QStringLiteral("update qvparam set p7flag122 = ? where p7comp = 'ABC'"), {mode});
        this->mode = mode;
        if (mode == QLatin1String("E")) {
            // Both currencies with a US$ salary beside the local one; the payslip preference as the
            // pay generation screen stores it for such a company.
            exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
            exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
        }
        addEmployees();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    void employee(const QString& number, const QString& ppt, double zwg, double usd, const QString& more = QString(),
                  const QVariantList& binds = {})
    {
        createEmployee(number, ppt, QString(), number.toInt() % 2 ? QStringLiteral("M") : QStringLiteral("F"));
        // A company paying in US$ only pays everyone's salary in US$: the local salary at the cross rate.
        // Its one currency is US$, so the salary is kept where the monetary details screen keeps a
        // single-currency salary (m1salary), with no separate US$ part.
        if (mode == QLatin1String("A")) {
            zwg = usd + std::round(zwg / 25 * 100) / 100;
            usd = 0;
        }
        // Paid in cash, with the rates the take-on screen works out from the salary and the days.
        const double basis = zwg;
        const double days = ctx().c2normaltime > 0 ? ctx().c2normaltime : 22;
        const double rate = std::round(basis / days * 10000) / 10000;
        // The leave rate as the last run left it: on the salary (in US$ for pay wholly in US$), with
        // a US$ salary beside it at the cross rate.
        const double leavebasis = mode == QLatin1String("E") ? zwg + usd * 25 : zwg;
        const double lrate = std::round(leavebasis / days * 10000) / 10000;
        exec(QStringLiteral("update qvmaster set m1salary = ?, m1nstsal = ?, m1idno = ?, m1pmethod = 'C', m1rate = ?, m1lrate = ? "
                            "where m1comp = 'ABC' and m1number = ?"),
             {zwg, usd, QStringLiteral("63-1234%1A11").arg(number), rate, lrate, number});
        if (!more.isEmpty()) {
            QVariantList b = binds;
            b << number;
            exec(QStringLiteral("update qvmaster set ") + more + QStringLiteral(" where m1comp = 'ABC' and m1number = ?"), b);
        }
    }
    // The amounts of a company paying in US$ only, in US$.
    double inPayCurrency(double amt) const { return mode == QLatin1String("A") ? std::round(amt / 25 * 100) / 100 : amt; }
    void earn(const QString& number, int seq, int code, double amt, double qty = 0, const QString& curr = QStringLiteral("N"))
    {
        addEarning(number, seq, code, inPayCurrency(amt), qty, curr);
    }
    // A line of a code marked US$: paid in US$ in every mode that pays in US$ (a company paying in
    // US$ only has it in its pay currency as it is); in a local company the mark is not read.
    void usdEarn(const QString& number, int seq, int code, double amt)
    {
        exec(QStringLiteral("update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = ?"), {code});
        addEarning(number, seq, code, amt, 0, QStringLiteral("Y"));
    }
    void less(const QString& number, int seq, int code, double amt, const QString& curr = QStringLiteral("N"))
    {
        addDeduction(number, seq, code, inPayCurrency(amt), curr);
    }

    void addEmployees()
    {
        const QString payday = ctx().c2paydate;
        employee(QStringLiteral("00001"), ppt1, 30000, 0);                       // local salary
        employee(QStringLiteral("00002"), ppt1, 0, 800);                          // US$ salary
        employee(QStringLiteral("00003"), ppt1, 10000, 300);                      // both currencies,
        usdEarn(QStringLiteral("00003"), 1, 16, 150);                             // with a US$ car allowance
        employee(QStringLiteral("00004"), ppt1, 20000, 0);                        // a housing allowance
        earn(QStringLiteral("00004"), 1, 14, 2500);
        employee(QStringLiteral("00005"), ppt2, 15000, 0);                        // leaves this period
        exec(QStringLiteral("update qvdates set d3end = ? where d3comp = 'ABC' and d3number = '00005'"), {payday});
        employee(QStringLiteral("00006"), ppt2, 18000, 0);                        // starts this period
        exec(QStringLiteral("update qvdates set d3start = ? where d3comp = 'ABC' and d3number = '00006'"), {payday});
        employee(QStringLiteral("00007"), ppt2, 25000, 0);                        // repays a loan
        less(QStringLiteral("00007"), 1, 4, 1200);
        employee(QStringLiteral("00008"), ppt2, 22000, 0);                        // leave paid one period ahead
        exec(QStringLiteral("update qvmoney set m2lveperiods = 1 where m2comp = 'ABC' and m2number = '00008'"));
        employee(QStringLiteral("00009"), ppt1, 40000, 0, QStringLiteral("m1paymedaid = 'Y'"));   // medical aid
        employee(QStringLiteral("00010"), ppt1, 12000, 0);                        // overtime
        earn(QStringLiteral("00010"), 1, 2, 1500, 10);
        employee(QStringLiteral("00011"), ppt2, 9000, 0, QStringLiteral("m1absent = 'Y'"));      // absent
        employee(QStringLiteral("00012"), ppt2, 1000, 0);                         // deductions above the pay
        less(QStringLiteral("00012"), 1, 4, 5000);
    }

    PayGenOutcome run() { return startRun(); }

    // Every row of every table, as text.
    // The run's own clock times, which a second run cannot repeat.
    static QString withoutTimes(QString row)
    {
        static const QRegularExpression times(QStringLiteral("C7(START|END)TIME=[^|]*"));
        return row.replace(times, QString());
    }
    // The columns named in `leftOut` are left out.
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
    static void expectSame(const Rows& a, const Rows& b)
    {
        for (const auto& [table, rows] : a) {
            const QStringList& other = b.at(table);
            EXPECT_EQ(rows.size(), other.size()) << table.toStdString();
            for (int i = 0; i < std::min(rows.size(), other.size()); ++i) {
                // Only the columns that differ, named, so a failure says what moved.
                const QStringList x = rows[i].split(QLatin1Char('|')), y = other[i].split(QLatin1Char('|'));
                QStringList moved;
                for (int k = 0; k < std::min(x.size(), y.size()); ++k)
                    if (x[k] != y[k])
                        moved << x[k] + QStringLiteral(" -> ") + y[k].section(QLatin1Char('='), 1);
                EXPECT_TRUE(moved.isEmpty()) << table.toStdString() << " " << x.value(0).toStdString() << " "
                                             << x.value(1).toStdString() << ": " << moved.join(QStringLiteral(", ")).toStdString();
            }
        }
    }

    // The period's totals against the sums of the employees' month-to-date rows and coinage.
    void expectTotalsAreTheSums()
    {
        dm().ibquorin.commit();
        const int year = ctx().c2taxyear, period = ctx().c2period;
        const QVariantList key{year, period};
        const auto company = [&](const char* field) {
            return num(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?")
                           .arg(QLatin1String(field)),
                       key);
        };
        const auto sumMtd = [&](const char* field) {
            return num(QStringLiteral("select coalesce(sum(%1), 0) from qvmtd where m3comp = 'ABC'").arg(QLatin1String(field)));
        };
        ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"), key).toInt(), 1);
        for (const auto& [tot, mtd] : std::vector<std::pair<const char*, const char*>>{
                 {"C7GROSS", "M3GROSS"}, {"C7NET", "M3NET"}, {"C7PAYEAMT", "M3PAYE"}, {"C7NSSAAMT", "M3NSSAE"},
                 {"C7MEDAIDAMT", "M3MEDAIDE"}})
            EXPECT_EQ(cents(company(tot)), cents(sumMtd(mtd))) << tot << " against the sum of " << mtd;
        // The US$ totals are the sums of the employees' US$ figures: the US$ side of the split, or for
        // a company paying wholly in US$ the employees' own figures, which are in US$.
        const bool allusd = mode == QLatin1String("A");
        for (const auto& [tot, usd, own] : std::vector<std::tuple<const char*, const char*, const char*>>{
                 {"C7NSTGR", "M3NSTGR", "M3GROSS"}, {"C7NSTPAYE", "M3NSTPAYE", "M3PAYE"}, {"C7NSTNET", "M3NSTNET", "M3NET"}}) {
            const char* mtd = allusd ? own : usd;
            EXPECT_EQ(cents(company(tot)), cents(sumMtd(mtd))) << tot << " against the sum of " << mtd;
        }
        // A company paying wholly in US$ has US$ totals.
        if (allusd) {
            EXPECT_NE(cents(company("C7NSTGR")), 0);
        }
        // The pay points' rows add up to the company row.
        for (const char* tot : {"C7GROSS", "C7NET", "C7NSTGR", "C7NSTPAYE", "C7NSTNET", "C7COUNT", "C7FDS", "C7MALE", "C7FEMALE"})
            EXPECT_EQ(cents(company(tot)),
                      cents(num(QStringLiteral("select coalesce(sum(%1), 0) from qvcotots where c7comp = 'ABC' and c7ppt <> '999' "
                                               "and c7taxyear = ? and c7period = ?").arg(QLatin1String(tot)),
                                key)))
                << tot << " of the pay points";
        // The cash totals are the employees' coinage summed per denomination.
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(c5zamt%1), 0) from qvcash where c5comp = 'ABC'").arg(k))),
                      cents(num(QStringLiteral("select coalesce(sum(c4zamt%1), 0) from qvcoin where c4comp = 'ABC'").arg(k))))
                << "coinage amount " << k;
        // Every month-to-date row belongs to an employee paid this period, with the master's net.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m.m1number, m.m1net, t.m3net from qvmaster m join qvmtd t on "
                                                        "t.m3comp = m.m1comp and t.m3number = m.m1number where m.m1comp = 'ABC'"));
        int rows = 0;
        while (q.next()) {
            ++rows;
            EXPECT_EQ(cents(q.value(1).toDouble()), cents(q.value(2).toDouble())) << q.value(0).toString().toStdString();
        }
        EXPECT_GE(rows, 9);
        expectControlTotalsAreTheSums();
    }

    // The control code totals of the period: every code's line of the company ("999") holds the sum
    // of the pay points' lines of that code, and the deduction total line (409) holds the sum of the
    // deduction lines, short time (codes 96 and 116, lines 412 and 413) left out.
    void expectControlTotalsAreTheSums()
    {
        const QVariantList key{ctx().c2taxyear, ctx().c2period};
        const QString where = QStringLiteral(" from qvcontrol where c6comp = 'ABC' and c6taxyear = ? and c6period = ? ");
        ASSERT_GT(scalar(QStringLiteral("select count(*)") + where + QStringLiteral("and c6ppt = '999'"), key).toInt(), 0);
        for (const char* side : {"a", "d"}) {
            const QString code = QStringLiteral("c6%1code").arg(QLatin1String(side));
            const QStringList sums = *side == 'a'
                                         ? QStringList{QStringLiteral("c6aamt"), QStringLiteral("c6anum"), QStringLiteral("c6aqty"), QStringLiteral("c6ausd")}
                                         : QStringList{QStringLiteral("c6damt"), QStringLiteral("c6dnum"), QStringLiteral("c6dqty"), QStringLiteral("c6dusd"),
                                                       QStringLiteral("c6cusd")};
            QStringList cols;
            for (const QString& f : sums)
                cols << QStringLiteral("coalesce(sum(%1), 0)").arg(f);
            const auto byCode = [&](const char* ppt) {
                std::map<int, QStringList> out;
                QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1, %2").arg(code, cols.join(QStringLiteral(", "))) + where +
                                                     QStringLiteral("and c6ppt %1 '999' and %2 is not null group by %2").arg(QLatin1String(ppt), code),
                                                 key);
                while (q.next()) {
                    QStringList v;
                    for (int i = 1; i <= sums.size(); ++i)
                        v << QString::number(cents(q.value(i).toDouble()));
                    out[q.value(0).toInt()] = v;
                }
                return out;
            };
            const auto company = byCode("="), paypoints = byCode("<>");
            EXPECT_FALSE(company.empty()) << side;
            EXPECT_EQ(company.size(), paypoints.size()) << code.toStdString();
            for (const auto& [c, values] : company) {
                const auto it = paypoints.find(c);
                ASSERT_NE(it, paypoints.end()) << code.toStdString() << " " << c << " has no pay point line";
                EXPECT_EQ(values, it->second) << code.toStdString() << " " << c << ": " << sums.join(',').toStdString();
            }
        }
        for (const char* ppt : {"  1", "  2", "999"}) {
            const QVariantList k{ctx().c2taxyear, ctx().c2period, QString::fromLatin1(ppt)};
            const auto line = [&](const char* field, int seq) {
                return num(QStringLiteral("select coalesce(sum(%1), 0)").arg(QLatin1String(field)) + where +
                               QStringLiteral("and c6ppt = ? and c6seq = %1").arg(seq),
                           k);
            };
            for (const char* field : {"c6damt", "c6dqty", "c6dusd"}) {
                const double deductions = num(QStringLiteral("select coalesce(sum(%1), 0)").arg(QLatin1String(field)) + where +
                                                  QStringLiteral("and c6ppt = ? and c6seq < 408 and c6dcode not in (96, 116)"),
                                              k);
                EXPECT_EQ(cents(line(field, 409)), cents(deductions)) << ppt << " line 409 " << field;
            }
            // The net line: gross less the deductions.
            EXPECT_EQ(cents(line("c6damt", 410)), cents(line("c6aamt", 410) - line("c6damt", 409))) << ppt << " line 410";
            EXPECT_GT(line("c6aamt", 410), 0) << ppt;
            // Gross with benefits (line 411) is the sum of the earnings lines, every code of them,
            // and its net that less the deduction lines: no amount stands in a total that no code
            // line of the pay point holds.
            const double earnings = num(QStringLiteral("select coalesce(sum(c6aamt), 0)") + where +
                                            QStringLiteral("and c6ppt = ? and c6seq < 408 and c6acode < 408"),
                                        k);
            EXPECT_EQ(cents(line("c6aamt", 411)), cents(earnings)) << ppt << " line 411 against its earnings lines";
            EXPECT_EQ(cents(line("c6damt", 411)), cents(earnings - line("c6damt", 409))) << ppt << " line 411 net";
            // The allowance total (line 409) is the earnings lines but the salaries (codes 0 and
            // 100): a salary never counts as an allowance.
            const double salaries = num(QStringLiteral("select coalesce(sum(c6aamt), 0)") + where +
                                            QStringLiteral("and c6ppt = ? and c6seq < 408 and c6acode in (0, 100)"),
                                        k);
            EXPECT_EQ(cents(line("c6aamt", 409)), cents(earnings - salaries)) << ppt << " line 409 against its allowance lines";
        }
    }
};

class PayRunWholeModes : public PayRunWhole, public ::testing::WithParamInterface<const char*> {};

// Each employee's own lines reach his pay: the loan repayment of a local-only employee (his pay
// above the deduction, and below it), whatever the company's currency mode, and the overtime hours
// at double the in-house rate per hour of a salaried employee paid in one currency.
TEST_P(PayRunWholeModes, TheEmployeesDeductionsAndOvertimeReachHisPay)
{
    makeCompany(QString::fromLatin1(GetParam()));
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    const auto mtd = [](const char* field, const char* number) {
        return num(QStringLiteral("select %1 from qvmtd where m3comp = 'ABC' and m3number = ?").arg(QLatin1String(field)),
                   {QString::fromLatin1(number)});
    };
    for (const auto& [number, loan] : std::vector<std::pair<const char*, double>>{{"00007", 1200}, {"00012", 5000}}) {
        EXPECT_EQ(cents(mtd("M3ODEDNS", number)), cents(inPayCurrency(loan))) << number;
        EXPECT_EQ(cents(mtd("M3TOTDEDNS", number)), cents(mtd("M3ODEDNS", number) + mtd("M3DEDNS", number) + mtd("M3PAYE", number)))
            << number;
    }
    // Paid above the repayment, he takes home his gross less all of it.
    EXPECT_EQ(cents(mtd("M3NET", "00007")), cents(mtd("M3GROSS", "00007") - mtd("M3TOTDEDNS", "00007")));
    // Below it, he takes home nothing and the rest is carried as negative pay.
    EXPECT_EQ(cents(mtd("M3NET", "00012")), 0);
    // The period's negative pay is the negative net; the money record carries 0 less it, the amount
    // to take off his next pay (the pay update carries it the same way).
    EXPECT_LT(mtd("M3NEGALL", "00012") + mtd("M3NSTNEGALL", "00012"), 0);

    if (mode == QLatin1String("A"))
        return;   // his salary here is the US$ salary, and the in-house rate is worked on the local one
    // Salaried, normal time in days and overtime in hours: the day's rate over the hours of a day.
    ASSERT_EQ(scalar(QStringLiteral("select c2sw from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("S"));
    const double hpday = num(QStringLiteral("select c2hpday from qvcompany where c2comp = 'ABC'"));
    const bool perhour = scalar(QStringLiteral("select c2timehd from qvcompany where c2comp = 'ABC'")).toString().trimmed() == QLatin1String("D")
                         && scalar(QStringLiteral("select c2otimehd from qvcompany where c2comp = 'ABC'")).toString().trimmed() == QLatin1String("H");
    ASSERT_TRUE(perhour && hpday > 0);
    const double days = num(QStringLiteral("select m1days from qvmaster where m1comp = 'ABC' and m1number = '00010'"));
    ASSERT_GT(days, 0);
    const double dayrate = std::round(12000 / days * 10000) / 10000;
    const double hourrate = std::round(dayrate / hpday * 10000) / 10000;
    const double overtime = std::round(10 * 2 * hourrate * 100) / 100;
    EXPECT_EQ(cents(mtd("M3OTIMEAMT", "00010")), cents(overtime));
    EXPECT_EQ(cents(mtd("M3GROSS", "00010") - mtd("M3ROUNDALL", "00010")), cents(12000 + overtime));
}

// Leave paid one period ahead: his pay covers two periods and is charged the NSSA of both; his
// month-to-date record (which the payslip prints and the company totals add up) records the NSSA
// he was charged, employee's and employer's, and his standard deductions are that NSSA.
TEST_P(PayRunWholeModes, LeavePaidAheadRecordsTheNssaOfEveryPeriodItIsChargedFor)
{
    makeCompany(QString::fromLatin1(GetParam()));
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    const auto field = [](const char* table, const char* f) {
        const QString prefix = QString::fromLatin1(f).left(2);
        return num(QStringLiteral("select %1 from %2 where %3comp = 'ABC' and %3number = '00008'").arg(QLatin1String(f), QLatin1String(table), prefix));
    };
    const double periodNssa = field("qvmoney", "m2nssae");
    ASSERT_GT(periodNssa, 0);
    EXPECT_EQ(cents(field("qvmtd", "m3nssae")), cents(2 * periodNssa));
    EXPECT_EQ(cents(field("qvmtd", "m3nssac")), cents(2 * field("qvmoney", "m2nssac")));
    EXPECT_EQ(cents(field("qvmtd", "m3dedns")), cents(field("qvmtd", "m3nssae")));
}

TEST_P(PayRunWholeModes, TotalsAreTheSumsOfTheEmployeesAndARepeatedRunGivesTheSameRows)
{
    makeCompany(QString::fromLatin1(GetParam()));
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    expectTotalsAreTheSums();
    Rows first = snapshot();
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    Rows second = snapshot();
    expectSame(first, second);
}

// The pay update after the run of pay generation, on its company, with a year brought forward as a
// take-on leaves it (year-to-date earnings and deductions of some employees and codes, in both
// currencies). The update posts the period, nothing more and nothing less:
//   history = period: each posted employee's history row carries his month-to-date figures, and
//   his year-to-date lines of the period carry his earnings and deduction lines of the period by
//   code (amount, local and US$ columns), his net salary, net rounding, PAYE and NSSA (the NSSA
//   of every period his leave pay covers);
//   year-to-date = what was brought forward + the period, per employee and code, in both
//   currencies.
struct Columns {
    double amt = 0, local = 0, usd = 0;
};
using ByCode = std::map<std::pair<QString, int>, Columns>;

// The rows of `sql` (employee, code, amount, local, US$) summed by employee and code.
ByCode byCode(const QString& sql, const QVariantList& binds = {})
{
    ByCode out;
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next()) {
        Columns& c = out[{q.value(0).toString().trimmed(), q.value(1).toInt()}];
        c.amt += q.value(2).toDouble();
        c.local += q.value(3).toDouble();
        c.usd += q.value(4).toDouble();
    }
    return out;
}

long long inCents(double v) { return std::llround(v * 100); }

void expectColumns(const Columns& got, const Columns& want, const QString& what)
{
    EXPECT_EQ(inCents(got.amt), inCents(want.amt)) << what.toStdString() << " amount";
    EXPECT_EQ(inCents(got.local), inCents(want.local)) << what.toStdString() << " local";
    EXPECT_EQ(inCents(got.usd), inCents(want.usd)) << what.toStdString() << " US$";
}

QString keyText(const std::pair<QString, int>& k) { return k.first + QStringLiteral(" code ") + QString::number(k.second); }

TEST_P(PayRunWholeModes, ThePayUpdatePostsThePeriodIntoHistoryAndTheYearToDate)
{
    makeCompany(QString::fromLatin1(GetParam()));
    const int year = ctx().c2taxyear, period = ctx().c2period;
    // The year brought forward, saved as the two-currency year-to-date take-on screen saves it:
    // period 0 of each employee's history and his year's totals per code, each line in its own
    // currency ("N" local, "Y" US$).
    const auto broughtForward = [&](const char* number, const std::vector<qv::takeon::Entry>& entries) {
        qv::takeon::TakeOn t;
        t.number = QString::fromLatin1(number);
        t.ppt = scalar(QStringLiteral("select m1ppt from qvmaster where m1comp = 'ABC' and m1number = ?"), {t.number}).toString();
        t.cost = scalar(QStringLiteral("select m1cost from qvmaster where m1comp = 'ABC' and m1number = ?"), {t.number}).toString();
        t.year = year;
        t.kind = qv::takeon::Kind::Both;
        t.payDate = qv::takeon::takeOnPayDate(year);
        t.entries = entries;
        const QString failed = qv::takeon::saveTakeOn(t);
        ASSERT_TRUE(failed.isEmpty()) << number << ": " << failed.toStdString();
    };
    const auto earning = [](int code, int seq, double amt, const char* side) {
        return qv::takeon::Entry{true, code, seq, amt, 0, QString::fromLatin1(side), QStringLiteral("T")};
    };
    const auto deduction = [](int code, int seq, double amt, const char* side) {
        return qv::takeon::Entry{false, code, seq, amt, 0, QString::fromLatin1(side), QString()};
    };
    broughtForward("00001", {earning(0, 1, 60000, "N"), deduction(100, 1, 13150.52, "N")});
    broughtForward("00004", {earning(14, 1, 5000, "N")});
    broughtForward("00003", {earning(100, 1, 600, "Y"), deduction(111, 1, 80, "Y")});
    broughtForward("00010", {earning(77, 1, 250, "N")});   // a code he is not paid this period
    broughtForward("00007", {deduction(4, 1, 2400, "N")});
    if (HasFatalFailure()) return;
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvytdearn where y7comp = 'ABC' and y7year = ?"), {year}).toInt(), 4);
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvytdless where y8comp = 'ABC' and y8year = ?"), {year}).toInt(), 3);
    dm().ibquorin.commit();

    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();

    // The period as pay generation left it.
    const QStringList mtdFields{"M3GROSS", "M3NET", "M3DEDNS", "M3ODEDNS", "M3EARNINGS", "M3NETSAL", "M3ROUNDALL", "M3UROUNDALL",
                                "M3PAYE", "M3RTGSPAYE", "M3NSTPAYE", "M3NSSAE", "M3USDNSSAE", "M3NSTGR", "M3NSTNET", "M3NSTDEDNS",
                                "M3NSTALLOW", "M3NSTSAL"};
    std::map<QString, std::map<QString, double>> mtd;
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, %1 from qvmtd where m3comp = 'ABC'").arg(mtdFields.join(',')));
        while (q.next())
            for (int i = 0; i < mtdFields.size(); ++i)
                mtd[q.value(0).toString().trimmed()][mtdFields[i]] = q.value(i + 1).toDouble();
    }
    ASSERT_GE(mtd.size(), 9u);
    // Leave paid periods ahead posts the contributions of every period it covers.
    std::map<QString, int> covered;
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m2number, coalesce(m2lveperiods, 0) from qvmoney where m2comp = 'ABC'"));
        while (q.next())
            covered[q.value(0).toString().trimmed()] = q.value(1).toInt() > 0 ? q.value(1).toInt() + 1 : 1;
    }
    ASSERT_EQ(covered[QStringLiteral("00008")], 2);
    const QString posted = QStringLiteral(" and exists (select 1 from qvmtd where m3comp = 'ABC' and m3number = %1)");
    const ByCode earnLines = byCode(QStringLiteral("select e2number, e2allow, e2amt, e2rtgsamt, e2ntsamt from qvearn where e2comp = 'ABC' "
                                                   "and e2allow > 0 and e2allow <> 102") + posted.arg(QStringLiteral("e2number")));
    const ByCode lessLines = byCode(QStringLiteral("select l1number, l1dedn, l1amt, 0, 0 from qvless where l1comp = 'ABC' "
                                                   "and l1dedn > 0 and l1dedn < 500") + posted.arg(QStringLiteral("l1number")));
    const QVariantList y{year};
    const ByCode earnBefore = byCode(QStringLiteral("select y7number, y7allow, y7amt, y7rtgsamt, y7nstamt from qvytdearn "
                                                    "where y7comp = 'ABC' and y7year = ?"), y);
    const ByCode lessBefore = byCode(QStringLiteral("select y8number, y8dedn, y8amt, 0, y8ntsamt from qvytdless "
                                                    "where y8comp = 'ABC' and y8year = ?"), y);

    qv::update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    // The period's control totals, kept by the update, still add up.
    ctx().c2taxyear = year;
    ctx().c2period = period;
    expectControlTotalsAreTheSums();

    const QVariantList yp{year, period};
    const ByCode allowHistory = byCode(QStringLiteral("select y1number, y1allow, y1amt, y1rtgsamt, y1nstamt from qvytdallow "
                                                      "where y1comp = 'ABC' and y1year = ? and y1period = ?"), yp);
    const ByCode dednHistory = byCode(QStringLiteral("select y2number, y2dedn, y2amt, 0, y2ntsamt from qvytddedn "
                                                     "where y2comp = 'ABC' and y2year = ? and y2period = ?"), yp);

    // History = period: the history rows against the month-to-date figures.
    const QString m = mode;
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1year = ? and t1period = ?"), yp).toInt(),
              int(mtd.size()));
    for (const auto& [number, f] : mtd) {
        SCOPED_TRACE(number.toStdString());
        const auto tran = [&](const char* field) {
            return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                           .arg(QLatin1String(field)),
                       {number, year, period});
        };
        // The history row's PAYE is in the currency of its gross: the local PAYE where the company
        // pays in both currencies (the US$ PAYE has a column of its own).
        const double paye = m == QLatin1String("N") ? f.at("M3PAYE")
                            : m == QLatin1String("E") ? f.at("M3RTGSPAYE") : f.at("M3NSTPAYE");
        for (const auto& [t, want] : std::vector<std::pair<const char*, double>>{
                 {"T1GROSS", f.at("M3GROSS")}, {"T1NET", f.at("M3NET")}, {"T1DEDNS", f.at("M3DEDNS")},
                 {"T1ODEDNS", f.at("M3ODEDNS")}, {"T1ALLOWS", f.at("M3EARNINGS")}, {"T1NETSAL", f.at("M3NETSAL")},
                 {"T1ROUNDALL", f.at("M3ROUNDALL")}, {"T1UROUNDALL", f.at("M3UROUNDALL")}, {"T1PAYE", paye}})
            EXPECT_EQ(inCents(tran(t)), inCents(want)) << t;
        if (m == QLatin1String("E")) {
            for (const auto& [t, want] : std::vector<std::pair<const char*, double>>{
                     {"T1NSTGROSS", f.at("M3NSTGR")}, {"T1NSTNET", f.at("M3NSTNET")}, {"T1NSTDEDNS", f.at("M3NSTDEDNS")},
                     {"T1NSTEARN", f.at("M3NSTALLOW")}, {"T1NSTSALARY", f.at("M3NSTSAL")}})
                EXPECT_EQ(inCents(tran(t)), inCents(want)) << t;
        }
        // His net salary, net rounding, PAYE and NSSA among his lines of the period.
        const auto line = [&](const ByCode& lines, int code) {
            const auto it = lines.find({number, code});
            return it == lines.end() ? 0.0 : it->second.amt;
        };
        EXPECT_EQ(inCents(line(allowHistory, 0)), inCents(f.at("M3NETSAL")));
        EXPECT_EQ(inCents(line(allowHistory, f.at("M3ROUNDALL") < 0 ? 101 : 99)), inCents(f.at("M3ROUNDALL")));
        EXPECT_EQ(inCents(line(dednHistory, 100)), inCents(m == QLatin1String("N") ? f.at("M3PAYE") : f.at("M3RTGSPAYE")));
        if (m != QLatin1String("N")) {
            EXPECT_EQ(inCents(line(dednHistory, 111)), inCents(f.at("M3NSTPAYE")));
        }
        EXPECT_EQ(inCents(line(dednHistory, 91)), inCents(f.at("M3NSSAE") * covered[number]));
        EXPECT_EQ(inCents(line(dednHistory, 81)), inCents(f.at("M3USDNSSAE") * covered[number]));
    }
    // History = period: every earnings and deduction line of the period, under its code, in each column.
    for (const auto& [k, want] : earnLines) {
        const auto it = allowHistory.find(k);
        ASSERT_NE(it, allowHistory.end()) << keyText(k).toStdString() << " has no history line";
        expectColumns(it->second, want, keyText(k));
    }
    for (const auto& [k, want] : lessLines) {
        const auto it = dednHistory.find(k);
        ASSERT_NE(it, dednHistory.end()) << keyText(k).toStdString() << " has no history line";
        EXPECT_EQ(inCents(it->second.amt), inCents(want.amt)) << keyText(k).toStdString();
    }

    // Year to date = brought forward + period, per employee and code, both currencies. The fixed
    // entry of a positive net rounding (99) is history only.
    ByCode earnWant = earnBefore, lessWant = lessBefore;
    for (const auto& [k, v] : allowHistory) {
        if (k.second == 98 || k.second == 99)
            continue;
        Columns& w = earnWant[k];
        w.amt += v.amt;
        w.local += v.local;
        w.usd += v.usd;
    }
    for (const auto& [k, v] : dednHistory) {
        if (k.second >= 500)
            continue;
        Columns& w = lessWant[k];
        w.amt += v.amt;
        w.usd += v.usd;
    }
    const ByCode earnAfter = byCode(QStringLiteral("select y7number, y7allow, y7amt, y7rtgsamt, y7nstamt from qvytdearn "
                                                   "where y7comp = 'ABC' and y7year = ?"), y);
    const ByCode lessAfter = byCode(QStringLiteral("select y8number, y8dedn, y8amt, 0, y8ntsamt from qvytdless "
                                                   "where y8comp = 'ABC' and y8year = ?"), y);
    for (const auto& [k, want] : earnWant) {
        const auto it = earnAfter.find(k);
        ASSERT_NE(it, earnAfter.end()) << keyText(k).toStdString() << " has no year-to-date earnings row";
        expectColumns(it->second, want, QStringLiteral("earnings ") + keyText(k));
    }
    for (const auto& [k, v] : earnAfter)
        EXPECT_TRUE(earnWant.count(k)) << keyText(k).toStdString() << " in the year to date, neither brought forward nor paid";
    for (const auto& [k, want] : lessWant) {
        const auto it = lessAfter.find(k);
        ASSERT_NE(it, lessAfter.end()) << keyText(k).toStdString() << " has no year-to-date deduction row";
        expectColumns(it->second, want, QStringLiteral("deductions ") + keyText(k));
    }
    for (const auto& [k, v] : lessAfter)
        EXPECT_TRUE(lessWant.count(k)) << keyText(k).toStdString() << " in the year to date, neither brought forward nor deducted";
}

// The earnings of the period are the allowances, never the salary: after the run each employee's
// salary after short time and his earnings make his gross, and his earnings are the sum of his
// allowance lines (every earnings line but the salaries, codes 0 and 100) in the company's
// currency (his overtime as the run worked it from his hours) with his net rounding (the
// payslip's rounding line); the pay update carries them into his history (salary + allowances - short time =
// gross) and into the company's year-to-date allowances.
TEST_P(PayRunWholeModes, TheEarningsOfThePeriodAreTheAllowancesWithoutTheSalary)
{
    makeCompany(QString::fromLatin1(GetParam()));
    const int year = ctx().c2taxyear, period = ctx().c2period;
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    // The company's currency column of an earnings line: the local part where the company pays in
    // both currencies, else the amount (in US$ for a company paying wholly in US$).
    const QString column = mode == QLatin1String("E") ? QStringLiteral("e2rtgsamt") : QStringLiteral("e2amt");
    int employees = 0, withAllowances = 0;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, m3netsal, m3earnings, m3gross, m3roundall, m3otimeamt from qvmtd where m3comp = 'ABC'"));
    while (q.next()) {
        const QString number = q.value(0).toString().trimmed();
        SCOPED_TRACE(number.toStdString());
        ++employees;
        const double netsal = q.value(1).toDouble(), earnings = q.value(2).toDouble(), gross = q.value(3).toDouble();
        const double rounding = q.value(4).toDouble(), overtime = q.value(5).toDouble();
        const double allowances = num(QStringLiteral("select coalesce(sum(%1), 0) from qvearn where e2comp = 'ABC' and e2number = ? "
                                                     "and e2allow not in (0, 100) and coalesce(e2qty, 0) = 0").arg(column),
                                      {number});
        if (cents(allowances + overtime) != 0)
            ++withAllowances;
        EXPECT_EQ(cents(earnings), cents(allowances + overtime + rounding)) << "earnings against the allowance lines and the rounding";
        EXPECT_EQ(cents(netsal + earnings), cents(gross)) << "net salary + earnings against the gross";
    }
    ASSERT_GE(employees, 9);
    ASSERT_GE(withAllowances, 2);

    const double ytdBefore = num(QStringLiteral("select coalesce(sum(y4allows), 0) from qvytdcomp where y4comp = 'ABC' and y4year = ?"), {year});
    qv::update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    const QVariantList yp{year, period};
    QSqlQuery t = dm().ibquorin.exec(QStringLiteral("select t1number, t1salary, t1allows, t1stamt, t1gross from qvtran "
                                                    "where t1comp = 'ABC' and t1year = ? and t1period = ?"),
                                     yp);
    double allows = 0;
    int posted = 0;
    while (t.next()) {
        ++posted;
        allows += t.value(2).toDouble();
        EXPECT_EQ(cents(t.value(1).toDouble() + t.value(2).toDouble() - t.value(3).toDouble()), cents(t.value(4).toDouble()))
            << t.value(0).toString().trimmed().toStdString() << " salary + allowances - short time against the gross";
    }
    EXPECT_EQ(posted, employees);
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(y4allows), 0) from qvytdcomp where y4comp = 'ABC' and y4year = ?"), {year})),
              cents(ytdBefore + allows));
}

INSTANTIATE_TEST_SUITE_P(CurrencyModes, PayRunWholeModes, ::testing::Values("N", "A", "E"));

// The same company paid weekly or fortnightly: the totals are the employees' sums and a second run
// repeats the first.
class PayRunWholeFrequencies : public PayRunWhole, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(PayRunWholeFrequencies, TotalsAreTheSumsOfTheEmployeesAndARepeatedRunGivesTheSameRows)
{
    makeCompany(QString::fromLatin1(GetParam().first), QString::fromLatin1(GetParam().second));
    ASSERT_EQ(ctx().c2paid.trimmed(), QString::fromLatin1(GetParam().second));
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    expectTotalsAreTheSums();
    const Rows first = snapshot();
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    expectSame(first, snapshot());
}

INSTANTIATE_TEST_SUITE_P(PayFrequencies, PayRunWholeFrequencies,
                         ::testing::Values(std::make_pair("N", "W"), std::make_pair("E", "W"), std::make_pair("N", "F")));

// The PAYE of a local employee (00001, a salary of 30,000.00 a period) in a company paid monthly,
// weekly or fortnightly: the run makes the period's band set annual by the number of pays in the
// year (12, or up to 52 and 26), the same number by which his taxable income is a year's, so his tax before
// credits is the band tax of his taxable income on the 2025 set of his pay frequency made annual:
//   monthly     2,800.00   8,400.00  28,000.00  56,000.00  84,000.00  x 12
//   weekly        646.15   1,938.46   6,461.54  12,923.08  19,384.62  x 52
//   fortnightly 1,292.31   3,876.92  12,923.08  25,846.15  38,769.23  x 26
// at 0 %, 20 %, 25 %, 30 %, 35 % and 40 % above (the tables' deduct is rounded at the period's
// scale: within half a cent a pay).
struct FrequencyCase {
    const char* paid;
    int pays;
    std::array<double, 5> uppers;
};
class PayRunWholePayeFrequencies : public PayRunWhole, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(PayRunWholePayeFrequencies, TheBandsAreMadeAnnualByThePaysInTheYear)
{
    const FrequencyCase& k = GetParam();
    makeCompany(QStringLiteral("N"), QString::fromLatin1(k.paid));
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    const QString who = QStringLiteral("00001");
    const double taxable = money("QVPAYE", "P2", who, "P2TAXABLE");
    ASSERT_GT(taxable, 0);
    // The pays of his year: none before this first period of the year, the pays left from it on
    // (the take-on's first pay date leaves a weekly or fortnightly company a pay short of 52 or 26).
    const int pays = int(money("QVPAYE", "P2", who, "P2PDAYSLEFT"));
    ASSERT_GE(pays, k.pays - 1);
    ASSERT_LE(pays, k.pays);
    const double rates[] = {0, 20, 25, 30, 35, 40};
    double tax = 0, below = 0;
    for (int b = 0; b < 6; ++b) {
        const double upper = b < 5 ? k.uppers[size_t(b)] * pays : 1e18;
        if (taxable > below)
            tax += (std::min(taxable, upper) - below) * rates[b] / 100;
        below = upper;
    }
    EXPECT_EQ(money("QVPAYE", "P2", who, "P2MAKEANNUAL"), pays);
    EXPECT_NEAR(money("QVPAYE", "P2", who, "P2PAYEBEFORE"), tax, 0.005 * pays + 0.01) << "taxable " << taxable;
}

INSTANTIATE_TEST_SUITE_P(
    PayFrequencies, PayRunWholePayeFrequencies,
    ::testing::Values(FrequencyCase{"M", 12, {2800, 8400, 28000, 56000, 84000}},
                      FrequencyCase{"W", 52, {646.15, 1938.46, 6461.54, 12923.08, 19384.62}},
                      FrequencyCase{"F", 26, {1292.31, 3876.92, 12923.08, 25846.15, 38769.23}}),
    [](const ::testing::TestParamInfo<FrequencyCase>& info) { return std::string(info.param.paid); });

// The child's part of the kill test: a run on the parent's company that dies in its fourth employee.
TEST(PayRunWholeChild, RunAndDie)
{
    const QByteArray file = qgetenv("QV_PAYRUN_CHILD_DB");
    if (file.isEmpty())
        GTEST_SKIP() << "started only by the kill test";
    ScopedSession session;
    qvtest::ScriptedDialogsGuard dialogs;
    progress().setProcessEvents(false);
    dm().ibquorin.setDatabaseName(QString::fromLocal8Bit(file));
    dm().ibquorin.open();
    ctx().c2comp = QStringLiteral("ABC");
    ASSERT_TRUE(a003startup());
    installPaySteps();
    static int employees = 0;
    installPayStep(QStringLiteral("writeback"), [] {
        if (++employees == 4)
            std::raise(SIGKILL);
        qv::writeback();
    });
    resetPayGen();
    startPayGeneration();
    FAIL() << "the run was not stopped";
}

TEST_F(PayRunWhole, KilledPartWayLeavesTheDatabaseAsBefore)
{
    makeCompany(QStringLiteral("E"));
    // Everything but the run lock (the mark and the station holding it), which the killed run
    // leaves standing (below).
    const QStringList lock{QStringLiteral("C2POWERON"), QStringLiteral("C2POWERHOLDER")};
    const Rows before = snapshot(lock);
    const QString file = dm().ibquorin.databaseName();
    dm().closeAll();
    dm().ibquorin.close();

    const int status = qvtest::runChildTest("PayRunWholeChild.RunAndDie", "QV_PAYRUN_CHILD_DB", QFile::encodeName(file));
    ASSERT_TRUE(qvtest::killedBySigkill(status)) << "child status " << status;

    dm().ibquorin.open();
    expectSame(before, snapshot(lock));
    // Only the run lock stands; the next run meets it and full access overrides it.
    ASSERT_TRUE(a003startup());
    EXPECT_EQ(scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    ctx().accesslevel = QStringLiteral("Y");
    dialogs->answer(Answer::Yes);
    EXPECT_EQ(run(), PayGenOutcome::Refused);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Press Update to continue"))) << dialogs->texts().join('|').toStdString();
    // Then the run goes through and meets the totals.
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    expectTotalsAreTheSums();
}

// The walk sends the employees' new rows of its work tables to the database in blocks: a row the
// database refuses then (a trigger refusing an employee's row of each such table in turn) still
// fails the run, names him, the engine's reason and the table, and leaves every table as the run
// before it left them.
TEST_F(PayRunWhole, ARefusedRowOfTheWalkFailsTheRunAndKeepsNothing)
{
    makeCompany(QStringLiteral("E"));
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    exec(QStringLiteral("create exception qv_forced 'the row is refused'"));
    dm().ibquorin.commit();
    const Rows before = snapshot();
    const std::vector<std::pair<const char*, const char*>> tables{
        {"QVPAYE", "P2"}, {"QVMTD", "M3"}, {"QVCOIN", "C4"}, {"QVPAYALLOW", "P3"}, {"QVPAYDEDN", "P4"}};
    for (const auto& [table, prefix] : tables) {
        SCOPED_TRACE(table);
        // The first employee with a row of the table.
        const QString who = scalar(QStringLiteral("select min(%2number) from %1 where %2comp = 'ABC'").arg(QLatin1String(table), QLatin1String(prefix)))
                                .toString()
                                .trimmed();
        ASSERT_FALSE(who.isEmpty());
        dm().closeAll();
        exec(QStringLiteral("create trigger qv_refuse for %1 before insert as begin if (new.%2number = '%3') then exception qv_forced; end")
                 .arg(QLatin1String(table), QLatin1String(prefix), who));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        EXPECT_EQ(run(), PayGenOutcome::Failed) << dialogs->texts().join('\n').toStdString();
        const QString said = dialogs->texts().join('\n');
        EXPECT_TRUE(said.contains(who) && said.contains(QStringLiteral("the row is refused")) && said.contains(QLatin1String(table), Qt::CaseInsensitive))
            << said.toStdString();
        dm().closeAll();
        exec(QStringLiteral("drop trigger qv_refuse"));
        dm().ibquorin.commit();
        expectSame(before, snapshot());
    }
}

// The PAYE of three local-currency employees of the run, worked by hand. Period 1 of 2025, monthly,
// 12 pays left; everyone is taxed on a forecast of the year, so the 2025 ZWG monthly bands are made
// annual (x 12): 0 % to 33,600; 20 % to 100,800; 25 % to 336,000; 30 % to 672,000; 35 % to
// 1,008,000; 40 % above. NSSA is 787.50 a month on each of them. No one is over 55, blind or
// disabled and no one pays medical aid, so there are no credits.
//
// 00001, salary 30,000.00:
//   taxable  = (30,000.00 - 787.50) x 12 = 29,212.50 x 12 = 350,550.00
//   tax      = 67,200 x 20 % + 235,200 x 25 % + 14,550 x 30 % = 13,440 + 58,800 + 4,365 = 76,605.00
//   + AIDS   = 76,605.00 x 3 % = 2,298.15, year 78,903.15
//   PAYE     = 78,903.15 / 12 = 6,575.2625 -> 6,575.26; AIDS in it 6,575.26 - 6,575.26 / 1.03 = 191.51
// 00004, salary 20,000.00 + housing 2,500.00:
//   taxable  = (22,500.00 - 787.50) x 12 = 21,712.50 x 12 = 260,550.00
//   tax      = 67,200 x 20 % + 159,750 x 25 % = 13,440 + 39,937.50 = 53,377.50
//   + AIDS   = 1,601.32 (3 % of 53,377.50 = 1,601.325 to the cent), year 54,978.82
//   PAYE     = 54,978.82 / 12 = 4,581.568 -> 4,581.57; AIDS in it 4,581.57 - 4,581.57 / 1.03 = 133.44
// 00009, salary 40,000.00:
//   taxable  = (40,000.00 - 787.50) x 12 = 39,212.50 x 12 = 470,550.00
//   tax      = 13,440 + 58,800 + 134,550 x 30 % = 13,440 + 58,800 + 40,365 = 112,605.00
//   + AIDS   = 3,378.15, year 115,983.15
//   PAYE     = 115,983.15 / 12 = 9,665.2625 -> 9,665.26; AIDS in it 9,665.26 - 9,665.26 / 1.03 = 281.51
TEST_P(PayRunWholeModes, NegativePayIsCarriedByThePayUpdateAsAnAmountToTakeOff)
{
    makeCompany(QString::fromLatin1(GetParam()));
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    const QVariantList who{QStringLiteral("00012")};
    // His deductions exceed his pay: the shortfall is the period's negative net.
    const double negall = num(QStringLiteral("select coalesce(m3negall, 0) + coalesce(m3nstnegall, 0) from qvmtd "
                                             "where m3comp = 'ABC' and m3number = ?"),
                              who);
    ASSERT_LT(negall, 0);
    qv::update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    // The next period takes the same amount off his pay, as a deduction (a positive figure).
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(m2negbf, 0) + coalesce(m2nstnegbf, 0) from qvmoney "
                                       "where m2comp = 'ABC' and m2number = ?"),
                        who)),
              cents(-negall));
}

TEST_F(PayRunWhole, PayeOfTheLocalEmployeesIsTheAnnualBandTaxOverThePaysLeft)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    struct Expected {
        const char* number;
        double taxable, yearTax, yearWithAids, paye, aids;
    };
    const Expected cases[] = {
        {"00001", 350550.00, 76605.00, 78903.15, 6575.26, 191.51},
        {"00004", 260550.00, 53377.50, 54978.82, 4581.57, 133.44},
        {"00009", 470550.00, 112605.00, 115983.15, 9665.26, 281.51},
    };
    for (const Expected& x : cases) {
        SCOPED_TRACE(x.number);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p2taxable, p2payebefore, p2expregpaye, p2paye, p2aids, p2taxcredits, "
                                                        "p2mcredandaids from qvpaye where p2comp = 'ABC' and p2number = ?"),
                                         {QString::fromLatin1(x.number)});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(cents(q.value(0).toDouble()), cents(x.taxable));
        EXPECT_EQ(cents(q.value(1).toDouble()), cents(x.yearTax));
        EXPECT_EQ(cents(q.value(2).toDouble()), cents(x.yearWithAids));
        EXPECT_EQ(cents(q.value(3).toDouble()), cents(x.paye));
        EXPECT_EQ(cents(q.value(4).toDouble()), cents(x.aids));
        EXPECT_EQ(cents(q.value(5).toDouble()), 0) << "no one here is entitled to a tax credit";
        EXPECT_EQ(cents(q.value(6).toDouble()), 0);
        EXPECT_EQ(cents(num(QStringLiteral("select m1paye from qvmaster where m1comp = 'ABC' and m1number = ?"),
                            {QString::fromLatin1(x.number)})),
                  cents(x.paye));
    }
}

// The same employees with the credits they are entitled to: 00001 born in 1960 (over 55 at the end
// of 2025), 00009 blind. Each credit is the table's 75.00 US$ a month at the cross rate of 25, and
// comes off the period's PAYE whole with its AIDS levy:
//   credit   = 75.00 x 25 = 1,875.00; with 3 % levy 1,875.00 + 56.25 = 1,931.25
//   00001    PAYE = 78,903.15 / 12 - 1,931.25 = 6,575.2625 - 1,931.25 = 4,644.0125 -> 4,644.01
//            AIDS in it 4,644.01 - 4,644.01 / 1.03 = 135.26
//   00009    PAYE = 115,983.15 / 12 - 1,931.25 = 9,665.2625 - 1,931.25 = 7,734.0125 -> 7,734.01
//            AIDS in it 7,734.01 - 7,734.01 / 1.03 = 225.26
//   00004    no credit: 4,581.57 as before.
TEST_F(PayRunWhole, CreditsOfTheEntitledComeOffTheirPayeWhole)
{
    makeCompany(QStringLiteral("N"));
    exec(QStringLiteral("update qvdates set d3birth = '01/06/1960' where d3comp = 'ABC' and d3number = '00001'"));
    exec(QStringLiteral("update qvmaster set m1blind = 'Y' where m1comp = 'ABC' and m1number = '00009'"));
    dm().ibquorin.commit();
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    struct Expected {
        const char* number;
        double taxable, credits, creditsWithAids, paye, aids;
    };
    const Expected cases[] = {
        {"00001", 350550.00, 1875.00, 1931.25, 4644.01, 135.26},
        {"00004", 260550.00, 0, 0, 4581.57, 133.44},
        {"00009", 470550.00, 1875.00, 1931.25, 7734.01, 225.26},
    };
    for (const Expected& x : cases) {
        SCOPED_TRACE(x.number);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p2taxable, p2taxcredits, p2mcredandaids, p2ycredandaids, p2paye, p2aids "
                                                        "from qvpaye where p2comp = 'ABC' and p2number = ?"),
                                         {QString::fromLatin1(x.number)});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(cents(q.value(0).toDouble()), cents(x.taxable));
        EXPECT_EQ(cents(q.value(1).toDouble()), cents(x.credits));
        EXPECT_EQ(cents(q.value(2).toDouble()), cents(x.creditsWithAids));
        // The first period of the year: the year's credits are this period's.
        EXPECT_EQ(cents(q.value(3).toDouble()), cents(x.creditsWithAids));
        EXPECT_EQ(cents(q.value(4).toDouble()), cents(x.paye));
        EXPECT_EQ(cents(q.value(5).toDouble()), cents(x.aids));
    }
}

// A company paying wholly in US$ (mode "A"): the salaries are in US$ (the local ones at the cross
// rate of 25) and everyone is taxed in US$ on the 2025 US$ monthly bands made annual (x 12): 0 % to
// 1,200; 20 % to 3,600; 25 % to 12,000; 30 % to 24,000; 35 % to 36,000; 40 % above. NSSA is the
// local 787.50 at the cross rate, 31.50 a month.
//
// 00001, salary US$ 1,200.00 (30,000.00 / 25):
//   taxable  = (1,200.00 - 31.50) x 12 = 1,168.50 x 12 = 14,022.00
//   tax      = 2,400 x 20 % + 8,400 x 25 % + 2,022 x 30 % = 480 + 2,100 + 606.60 = 3,186.60
//   + AIDS   = 95.60 (3 % of 3,186.60 = 95.598), year 3,282.20
//   PAYE     = 3,282.20 / 12 = 273.5167 -> 273.52; AIDS in it 273.52 - 273.52 / 1.03 = 7.97
// 00009, salary US$ 1,600.00 (40,000.00 / 25):
//   taxable  = (1,600.00 - 31.50) x 12 = 1,568.50 x 12 = 18,822.00
//   tax      = 480 + 2,100 + 6,822 x 30 % = 480 + 2,100 + 2,046.60 = 4,626.60
//   + AIDS   = 138.80 (3 % of 4,626.60 = 138.798), year 4,765.40
//   PAYE     = 4,765.40 / 12 = 397.1167 -> 397.12; AIDS in it 397.12 - 397.12 / 1.03 = 11.57
TEST_F(PayRunWhole, PayeOfACompanyPayingInUsdIsTheUsdBandTaxOverThePaysLeft)
{
    makeCompany(QStringLiteral("A"));
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    struct Expected {
        const char* number;
        double gross, taxable, yearTax, yearWithAids, paye, aids;
    };
    const Expected cases[] = {
        {"00001", 1200.00, 14022.00, 3186.60, 3282.20, 273.52, 7.97},
        {"00009", 1600.00, 18822.00, 4626.60, 4765.40, 397.12, 11.57},
    };
    for (const Expected& x : cases) {
        SCOPED_TRACE(x.number);
        const QString number = QString::fromLatin1(x.number);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p2zimorusd, p2nssa, p2taxable, p2payebefore, p2expregpaye, p2paye, p2aids, "
                                                        "p2reggross, p2gross from qvpaye where p2comp = 'ABC' and p2number = ?"),
                                         {number});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("U"));
        EXPECT_EQ(cents(q.value(1).toDouble()), cents(31.50));
        EXPECT_EQ(cents(q.value(2).toDouble()), cents(x.taxable));
        EXPECT_EQ(cents(q.value(3).toDouble()), cents(x.yearTax));
        EXPECT_EQ(cents(q.value(4).toDouble()), cents(x.yearWithAids));
        EXPECT_EQ(cents(q.value(5).toDouble()), cents(x.paye));
        EXPECT_EQ(cents(q.value(6).toDouble()), cents(x.aids));
        EXPECT_EQ(cents(q.value(7).toDouble()), cents(x.gross)) << "the regular gross is the US$ salary";
        // The period's gross holds the same salary (and at most the rounding of the net pay).
        EXPECT_NEAR(q.value(8).toDouble(), x.gross, 1.0);
        EXPECT_EQ(cents(num(QStringLiteral("select m1paye from qvmaster where m1comp = 'ABC' and m1number = ?"), {number})),
                  cents(x.paye));
        // The PAYE of a company paying in US$ is its own PAYE, in US$.
        EXPECT_EQ(cents(num(QStringLiteral("select m3paye from qvmtd where m3comp = 'ABC' and m3number = ?"), {number})),
                  cents(x.paye));
    }
}

// Both currencies (mode "E"): 00002 is paid a US$ salary of 800.00 and nothing in ZWG, with no
// earnings lines. His taxable income is worked in US$, so he is taxed on the 2025 US$ bands and the
// whole PAYE is on the US$ side, nothing on the ZWG side. By hand:
//   NSSA: 800 x 25 = 20,000.00 insurable, capped at 700 x 25 = 17,500.00, all US$:
//     17,500 x 4.5 % / 25 = 31.50 a month;
//   taxable 12 x (800.00 - 31.50) = 12 x 768.50 = 9,222.00;
//   band tax (US$ bands x 12: 1,200 at 0 %, to 3,600 at 20 %, to 12,000 at 25 %)
//     2,400 x 20 % + 5,622 x 25 % = 480.00 + 1,405.50 = 1,885.50;
//   AIDS levy 3 % = 56.565 -> 56.56; the year's PAYE 1,942.06; the period's 1,942.06 / 12 = 161.84.
// 00001, paid only in ZWG, stays taxed in ZWG as the local test works it out (6,575.26).
TEST_F(PayRunWhole, PayeOfAnEmployeePaidOnlyInUsdInBothCurrenciesIsWorkedInUsd)
{
    makeCompany(QStringLiteral("E"));
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p2zimorusd, p2taxable, p2payebefore, p2expregpaye, p2nregpaye, "
                                                    "p2zregpaye, p2nstpaye, p2naids from qvpaye where p2comp = 'ABC' and p2number = '00002'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("U"));
    EXPECT_EQ(cents(q.value(1).toDouble()), cents(9222.00));
    EXPECT_EQ(cents(q.value(2).toDouble()), cents(1885.50));
    EXPECT_EQ(cents(q.value(3).toDouble()), cents(1942.06));
    EXPECT_EQ(cents(q.value(7).toDouble()), cents(56.56));
    EXPECT_EQ(cents(q.value(4).toDouble()), cents(161.84));
    EXPECT_EQ(cents(q.value(5).toDouble()), 0);
    EXPECT_EQ(cents(q.value(6).toDouble()), cents(161.84));
    EXPECT_EQ(cents(num(QStringLiteral("select m3nstpaye from qvmtd where m3comp = 'ABC' and m3number = '00002'"))), cents(161.84));
    EXPECT_EQ(cents(num(QStringLiteral("select m3paye from qvmtd where m3comp = 'ABC' and m3number = '00002'"))), 0);
    // His US$ net: 800.00 - 31.50 NSSA - 161.84 PAYE.
    EXPECT_EQ(cents(num(QStringLiteral("select m3nstnet from qvmtd where m3comp = 'ABC' and m3number = '00002'"))),
              cents(800.00 - 31.50 - 161.84));

    QSqlQuery local = dm().ibquorin.exec(QStringLiteral("select p2zimorusd, p2paye from qvpaye where p2comp = 'ABC' and p2number = '00001'"));
    ASSERT_TRUE(local.next());
    EXPECT_EQ(local.value(0).toString().trimmed(), QStringLiteral("Z"));
    EXPECT_EQ(cents(local.value(1).toDouble()), cents(6575.26));
}


// A period's history read in through a user-defined Period layout, in a company paying in both
// currencies, for the same amounts as the pay run and the pay update of that period: each history
// row is the one the pay update wrote, its combined figures the local side's and the US$ side in
// its own columns (a local employee, one paid only in US$, one paid in both with a US$ allowance,
// and a local one with an allowance).
TEST_F(PayRunWhole, APeriodImportOfTheUpdatedAmountsWritesThePayUpdatesHistoryRows)
{
    makeCompany(QStringLiteral("E"));
    if (HasFatalFailure())
        return;
    const int year = ctx().c2taxyear, period = ctx().c2period;
    const QString paydate = ctx().c2paydate;
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    qv::update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();

    const QStringList compared = {QStringLiteral("t1salary"),  QStringLiteral("t1netsal"),   QStringLiteral("t1allows"),    QStringLiteral("t1gross"),
                                  QStringLiteral("t1dedns"),   QStringLiteral("t1paye"),     QStringLiteral("t1net"),       QStringLiteral("t1rtpaye"),
                                  QStringLiteral("t1nstsalary"), QStringLiteral("t1nstearn"), QStringLiteral("t1nstdedns"), QStringLiteral("t1nstpaye"),
                                  QStringLiteral("t1nstgross"), QStringLiteral("t1nstnet"),  QStringLiteral("t1crossrate")};
    const QStringList employees = {QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00003"), QStringLiteral("00004")};
    auto historyRow = [&](const QString& number) {
        std::map<QString, long long> row;
        for (const QString& f : compared)
            row[f] = cents(num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?").arg(f),
                               {number, year, period}));
        return row;
    };
    std::map<QString, std::map<QString, long long>> updated;
    for (const QString& number : employees) {
        updated[number] = historyRow(number);
        EXPECT_EQ(scalar(QStringLiteral("select t1usenostra from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                         {number, year, period}).toString().trimmed(),
                  QStringLiteral("E"));
        // No sundry deductions here: the import has none to give.
        ASSERT_EQ(cents(num(QStringLiteral("select coalesce(t1odedns, 0) + coalesce(t1nstodedns, 0) from qvtran where t1comp = 'ABC' and t1number = ? "
                                           "and t1year = ? and t1period = ?"),
                            {number, year, period})),
                  0)
            << number.toStdString();
    }
    ASSERT_NE(updated[QStringLiteral("00003")][QStringLiteral("t1nstpaye")], 0) << "the employee paid in both pays US$ PAYE";
    ASSERT_NE(updated[QStringLiteral("00003")][QStringLiteral("t1paye")], 0) << "and local PAYE";

    // The codes of the file: a local and a US$ allowance, a local and a US$ deduction.
    exec(QStringLiteral("update qvallow set a1nstflag = 'N' where a1comp = 'ABC' and a1allow = 14"));
    exec(QStringLiteral("update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = 16"));
    exec(QStringLiteral("update or insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values ('ABC', 20, 'Local Dedns', 'N') matching (d1comp, d1dedn)"));
    exec(QStringLiteral("update or insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values ('ABC', 21, 'US Dedns', 'Y') matching (d1comp, d1dedn)"));
    dm().ibquorin.commit();
    qv::import::UserImportOptions o;
    o.layout.exportno = 20;
    o.layout.repname = QStringLiteral("Period History");
    o.layout.reptype = QStringLiteral("P");
    o.layout.includenames = QStringLiteral("N");
    const std::pair<int, int> columns[] = {{1, 0}, {1, 100}, {1, 14}, {1, 16}, {2, 100}, {2, 111}, {2, 20}, {2, 21}};
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        o.layout.column[int(i) + 1].fieldtype = columns[i].first;
        o.layout.column[int(i) + 1].code = columns[i].second;
    }
    o.ppt = false;
    QByteArray file = "Period History\nNumber,Salary,US Salary,Allowances,US Allowances,PAYE,US PAYE,Dedns,US Dedns\n";
    auto amount = [](long long c) { return QByteArray::number(double(c) / 100, 'f', 2); };
    for (const QString& number : employees) {
        std::map<QString, long long>& u = updated[number];
        const long long storedUsd = cents(money("QVMASTER", "M1", number, "M1NSTSAL"));
        // The local earnings are the gross less the salary (the rounding of the net among them).
        file += number.toLatin1() + ',' + amount(u[QStringLiteral("t1salary")]) + ',' + amount(u[QStringLiteral("t1nstsalary")] - storedUsd) + ','
                + amount(u[QStringLiteral("t1gross")] - u[QStringLiteral("t1salary")]) + ',' + amount(u[QStringLiteral("t1nstearn")]) + ','
                + amount(u[QStringLiteral("t1rtpaye")]) + ',' + amount(u[QStringLiteral("t1nstpaye")]) + ',' + amount(u[QStringLiteral("t1dedns")]) + ','
                + amount(u[QStringLiteral("t1nstdedns")]) + '\n';
    }
    const QString path = root.path() + QStringLiteral("/history.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    // The import writes the history of the company's current period: the one the update closed.
    ctx().c2taxyear = ctx().viewyear = year;
    ctx().c2period = period;
    ctx().c2paydate = paydate;
    dialogs->clear();
    const qv::import::ImportResult r = qv::import::runUserImport(o, path);
    ASSERT_TRUE(r.committed) << r.message.toStdString() << "\n" << r.refused.join('\n').toStdString();
    dm().ibquorin.commit();
    for (const QString& number : employees) {
        SCOPED_TRACE(number.toStdString());
        const std::map<QString, long long> imported = historyRow(number);
        for (const QString& f : compared)
            EXPECT_EQ(imported.at(f), updated[number].at(f)) << f.toStdString();
    }
}

// A company paying in both currencies: each history row's gross, deductions and net are the local
// side's, and so are its PAYE and take-home; the US$ PAYE stands in its own column, never added
// to a local amount. The company's PAYE total of the period and the year-to-date PAYE are the
// rows' local PAYE, the US$ totals the rows' US$ PAYE. Worked by hand: the local-only employee
// (30,000.00 and his net rounding, less 6,575.26 PAYE and his NSSA) and the one paid only in US$ (800.00, 161.84 US$ PAYE,
// nothing on the local side), whose take-home was once written as -161.84.
TEST_F(PayRunWhole, BothCurrenciesKeepTheUsdPayeOutOfTheLocalFiguresOfTheHistory)
{
    makeCompany(QStringLiteral("E"));
    if (HasFatalFailure())
        return;
    const int year = ctx().c2taxyear, period = ctx().c2period;
    const QVariantList y{year}, yp{year, period};
    const QString ytd = QStringLiteral("select coalesce(sum(%1), 0) from qvytdcomp where y4comp = 'ABC' and y4year = ?");
    const double payeBefore = num(ytd.arg(QStringLiteral("y4paye")), y), usdBefore = num(ytd.arg(QStringLiteral("y4nstpaye")), y);
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    qv::update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();

    const auto tran = [&](const char* number, const char* field) {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                       .arg(QLatin1String(field)),
                   {QString::fromLatin1(number), year, period});
    };
    struct Hand {
        const char* number;
        double gross, dedns, paye, usdpaye, takehome;
    };
    // The local employee's NSSA and net rounding (which his gross carries) as the run worked them.
    const double nssa1 = tran("00001", "t1nssae"), round1 = tran("00001", "t1roundall");
    ASSERT_GT(nssa1, 0);
    ASSERT_LT(std::fabs(round1), 1);
    const double gross1 = 30000.00 + round1;
    for (const Hand& h : {Hand{"00001", gross1, nssa1, 6575.26, 0, gross1 - nssa1 - 6575.26},
                          Hand{"00002", 0, 0, 0, 161.84, 0}}) {
        SCOPED_TRACE(h.number);
        EXPECT_EQ(cents(tran(h.number, "t1gross")), cents(h.gross));
        EXPECT_EQ(cents(tran(h.number, "t1dedns")), cents(h.dedns));
        EXPECT_EQ(cents(tran(h.number, "t1paye")), cents(h.paye));
        EXPECT_EQ(cents(tran(h.number, "t1rtpaye")), cents(h.paye));
        EXPECT_EQ(cents(tran(h.number, "t1nstpaye")), cents(h.usdpaye));
        EXPECT_EQ(cents(tran(h.number, "t1takehome")), cents(h.takehome));
    }

    // Every row, the one paid in both currencies among them: its local figures hang together
    // (gross less deductions, other deductions and PAYE is its net), the take-home is the gross
    // less the PAYE and deductions, and the take-home worked out again from the row stays as the
    // update wrote it.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1number, t1gross, t1dedns, t1odedns, t1paye, t1net, t1takehome, t1rtpaye, "
                                                    "t1nstpaye from qvtran where t1comp = 'ABC' and t1year = ? and t1period = ?"),
                                     yp);
    double paye = 0, usdpaye = 0;
    int rows = 0;
    bool bothPaid = false;
    std::map<QString, double> takehome;
    while (q.next()) {
        const QString number = q.value(0).toString().trimmed();
        SCOPED_TRACE(number.toStdString());
        ++rows;
        const double gross = q.value(1).toDouble(), dedns = q.value(2).toDouble(), odedns = q.value(3).toDouble();
        const double rowpaye = q.value(4).toDouble(), net = q.value(5).toDouble();
        EXPECT_EQ(cents(rowpaye), cents(q.value(7).toDouble())) << "PAYE against the local PAYE";
        EXPECT_EQ(cents(gross - dedns - odedns - rowpaye), cents(net)) << "the local figures against the net";
        EXPECT_EQ(cents(q.value(6).toDouble()), cents(gross - dedns - rowpaye)) << "take-home";
        if (number == QLatin1String("00003"))
            bothPaid = rowpaye != 0 && q.value(8).toDouble() != 0;
        takehome[number] = q.value(6).toDouble();
        paye += rowpaye;
        usdpaye += q.value(8).toDouble();
    }
    EXPECT_GE(rows, 9);
    EXPECT_TRUE(bothPaid) << "the employee paid in both currencies pays PAYE in each";
    for (const auto& [number, wrote] : takehome) {
        ctx().viewyear = year;
        ctx().m1number = number;
        qv::n440takehomepay();
        EXPECT_EQ(cents(tran(number.toLatin1().constData(), "t1takehome")), cents(wrote)) << number.toStdString();
    }

    // The company's PAYE of the period and the year-to-date PAYE, each in its own currency.
    const QString total = QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?");
    EXPECT_EQ(cents(num(total.arg(QStringLiteral("c7payeamt")), yp)), cents(paye));
    EXPECT_EQ(cents(num(total.arg(QStringLiteral("c7nstpaye")), yp)), cents(usdpaye));
    EXPECT_EQ(cents(num(ytd.arg(QStringLiteral("y4paye")), y)), cents(payeBefore + paye));
    EXPECT_EQ(cents(num(ytd.arg(QStringLiteral("y4nstpaye")), y)), cents(usdBefore + usdpaye));
}

// ---- The payslips of the run --------------------------------------------------------------------

using qvtest::PdfWord;
using PageWords = std::vector<PdfWord>;

// The page margin of the payslip layouts and the right edges of their amount columns (points).
constexpr double kMargin = 28;
// The bordered payslip: income, sundry deductions, standard deductions, summary.
constexpr double kIncomeRight = kMargin + 236, kSundryRight = kMargin + 438, kStdRight = kMargin + 608, kSummaryRight = kMargin + 780;
// The both-currency payslip: ZWG income and deductions, US$ income and deductions.
constexpr double kZwgIncomeRight = kMargin + 184, kZwgDednRight = kMargin + 380, kUsdIncomeRight = kMargin + 576,
                 kUsdDednRight = kMargin + 772;

long long centsOf(const QString& printed)
{
    QString s = printed;
    s.remove(QLatin1Char(','));
    return std::llround(s.toDouble() * 100);
}
bool isAmount(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^-?[\\d,]+\\.\\d\\d$"));
    return re.match(t).hasMatch();
}

// The amounts of a column (right edge at `right`) strictly between two heights, top to bottom, in cents.
std::vector<long long> columnAmounts(const PageWords& w, double right, double top, double bottom)
{
    std::vector<std::pair<double, long long>> found;
    for (const PdfWord& x : w)
        if (std::fabs(x.x1 - right) < 2.5 && x.y0 > top + 1 && x.y0 < bottom - 1 && isAmount(x.text))
            found.emplace_back(x.y0, centsOf(x.text));
    std::sort(found.begin(), found.end());
    std::vector<long long> out;
    for (const auto& f : found)
        out.push_back(f.second);
    return out;
}

// The height of the line whose words from `left` (± 2 points) read `caption`; -1 when there is none.
double captionLine(const PageWords& w, const QString& caption, double left)
{
    const QStringList parts = caption.split(QLatin1Char(' '));
    for (const PdfWord& first : w) {
        if (first.text != parts.first() || std::fabs(first.x0 - left) > 2)
            continue;
        std::vector<const PdfWord*> line;
        for (const PdfWord& x : w)
            if (std::fabs(x.y0 - first.y0) < 1 && x.x0 >= first.x0 - 0.5)
                line.push_back(&x);
        std::sort(line.begin(), line.end(), [](const PdfWord* a, const PdfWord* b) { return a->x0 < b->x0; });
        QStringList text;
        for (const PdfWord* x : line)
            text << x->text;
        if (text.mid(0, parts.size()) == parts)
            return first.y0;
    }
    return -1;
}

// The amount printed on the line of `caption` (its words starting at `left`) in the column ending
// at `right`: 0 when the line prints no amount (a nil amount prints blank).
long long amountBeside(const PageWords& w, const QString& caption, double left, double right, bool* found = nullptr)
{
    const double y = captionLine(w, caption, left);
    if (found)
        *found = y >= 0;
    if (y < 0)
        return 0;
    const std::vector<long long> a = columnAmounts(w, right, y - 2, y + 2);
    return a.empty() ? 0 : a.front();
}

long long sum(const std::vector<long long>& v) { return std::accumulate(v.begin(), v.end(), 0LL); }

// The amounts as a sorted list, nil ones left out: a column printed against the stored figures.
std::vector<long long> sortedNonNil(std::vector<long long> v)
{
    v.erase(std::remove(v.begin(), v.end(), 0LL), v.end());
    std::sort(v.begin(), v.end());
    return v;
}

QString show(const std::vector<long long>& v)
{
    QStringList out;
    for (long long c : v)
        out << QString::number(double(c) / 100, 'f', 2);
    return out.join(QLatin1Char(' '));
}

class PayRunWholePayslips : public PayRunWholeModes {
protected:
    // The stored row of the employee in one of the payslip's tables, numbers by lower-case field name.
    static std::map<QString, double> stored(const char* table, const char* prefix, const QString& number)
    {
        std::map<QString, double> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from %1 where %2comp = 'ABC' and %2number = ?").arg(QLatin1String(table), QLatin1String(prefix)),
                                         {number});
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out[q.record().fieldName(i).toLower()] = q.value(i).toDouble();
        return out;
    }
    struct Slip {
        std::map<QString, double> mtd, allow, dedn;
        long long m(const char* f) const { return field(mtd, f); }
        long long a(const QString& f) const { return field(allow, f); }
        long long d(const QString& f) const { return field(dedn, f); }
        static long long field(const std::map<QString, double>& row, const QString& f)
        {
            const auto it = row.find(f);
            return it == row.end() ? 0 : std::llround(it->second * 100);
        }
        // The amounts of payslip slots `from` to `to` of the allowance or deduction record.
        std::vector<long long> slotAmounts(bool allowances, int from, int to) const
        {
            std::vector<long long> out;
            for (int s = from; s <= to; ++s)
                out.push_back(allowances ? a(QStringLiteral("p3amt%1").arg(s)) : d(QStringLiteral("p4amt%1").arg(s)));
            return out;
        }
    };
    static Slip slipOf(const QString& number)
    {
        return {stored("QVMTD", "M3", number), stored("QVPAYALLOW", "P3", number), stored("QVPAYDEDN", "P4", number)};
    }

    // The run's payslips as one PDF, page by page.
    std::vector<PageWords> printPayslips()
    {
        Context& c = ctx();
        c.printmode = QStringLiteral("F");
        c.pdffolder = root.path() + QStringLiteral("/payslips");
        QDir().mkpath(c.pdffolder);
        resetPayslipRequest();
        loadStoredPayslipOptions();
        payslipreq().earlychoice = QStringLiteral("A");
        dialogs->clear();
        EXPECT_TRUE(b67preview()) << dialogs->texts().join('|').toStdString();
        return qvtest::pdfPageWords(payslipreq().pdffile);
    }

    static QString numberOn(const PageWords& w)
    {
        static const QRegularExpression digits(QStringLiteral("^\\d{5}$"));
        for (const PdfWord& no : w)
            if (no.text == QLatin1String("No."))
                for (const PdfWord& x : w)
                    if (std::fabs(x.y0 - no.y0) < 1 && x.x0 > no.x1 && digits.match(x.text).hasMatch())
                        return x.text;
        return {};
    }

    // The bordered payslip (the local side): every column printed is the stored figures, the income
    // adds up to the gross, every deduction printed to the total deductions, and the gross less the
    // deductions is the net pay due.
    static void checkBordered(const PageWords& w, const Slip& s, const std::string& who)
    {
        const double top = captionLine(w, QStringLiteral("Income"), kMargin + 22);
        const double foot = captionLine(w, QStringLiteral("Gross Pay"), kMargin + 4);
        const double totSundry = captionLine(w, QStringLiteral("Total Sundry"), kMargin + 266);
        ASSERT_TRUE(top > 0 && foot > top && totSundry > top) << who;
        const double left = kMargin + 616;
        const long long gross = amountBeside(w, QStringLiteral("Gross"), left, kSummaryRight);
        const long long totdedns = amountBeside(w, QStringLiteral("Tot Dedns"), left, kSummaryRight);
        const long long net = amountBeside(w, QStringLiteral("Net Pay Due"), left, kSummaryRight);
        // The summary is the stored record (the net basic salary in place of the basic salary when
        // the company prints the salary after short time).
        const bool netBasic = captionLine(w, QStringLiteral("Net Basic Salary"), left) >= 0;
        const std::pair<const char*, const char*> summary[] = {
            {netBasic ? "Net Basic Salary" : "Basic Salary", netBasic ? "m3netsal" : "m3salary"}, {"Allowances", "m3earnings"}, {"Gross", "m3prgross"}, {"Benefits", "m3ben"},
            {"Standard", "m3dedns"},      {"Sundry Dedns", "m3odedns"}, {"PAYE", "m3paye"},     {"Tot Dedns", "m3totdedns"},
            {"Net Pay Due", "m3net"}};
        for (const auto& [caption, f] : summary)
            EXPECT_EQ(amountBeside(w, QString::fromLatin1(caption), left, kSummaryRight), s.m(f)) << who << " " << caption;
        EXPECT_EQ(amountBeside(w, QStringLiteral("Gross Pay"), kMargin + 4, kMargin + 126), s.m("m3prgross")) << who << " the foot's gross";
        // The income column: the salary, the allowance slots and the rounding, less the short time.
        std::vector<long long> income = s.slotAmounts(true, 1, 10);
        income.push_back(s.m(netBasic ? "m3netsal" : "m3salary"));
        income.push_back(s.m("m3roundall"));
        if (!netBasic)
            income.push_back(-s.m("m3stime"));
        const std::vector<long long> printedIncome = columnAmounts(w, kIncomeRight, top, foot);
        EXPECT_EQ(sortedNonNil(printedIncome), sortedNonNil(income)) << who << " income: " << show(printedIncome).toStdString();
        // The deductions: the sundry lines (with the rounding and the negative pay) and the
        // standard ones.
        std::vector<long long> sundry = s.slotAmounts(false, 1, 10);
        sundry.push_back(s.m("m3roundbf"));
        sundry.push_back(s.m("m3negall"));
        // (A line the standard column prints is not printed again among the sundry ones.)
        const std::vector<long long> printedSundry = columnAmounts(w, kSundryRight, top, totSundry);
        const std::vector<long long> sundryLines = sortedNonNil(sundry), printedLines = sortedNonNil(printedSundry);
        EXPECT_TRUE(std::includes(sundryLines.begin(), sundryLines.end(), printedLines.begin(), printedLines.end()))
            << who << " sundry: " << show(printedSundry).toStdString();
        EXPECT_EQ(amountBeside(w, QStringLiteral("Total Sundry"), kMargin + 266, kSundryRight), s.m("m3odedns")) << who;
        const std::vector<long long> standard = {s.m("m3paye"), s.m("m3fune"), s.m("m3nssae"), s.m("m3pensione"), s.m("m3nece"),
                                            s.m("m3medaide") + s.m("m3medaiddep"), s.m("m3union") != 0 ? s.m("m3union") : s.m("m3zunionb"),
                                            s.m("m3pension2e"), s.m("m3nstmedaide") + s.m("m3umedaiddep"), s.m("m3negbf")};
        const std::vector<long long> printedStd = columnAmounts(w, kStdRight, top, foot);
        EXPECT_EQ(sortedNonNil(printedStd), sortedNonNil(standard)) << who << " standard: " << show(printedStd).toStdString();
        // Every deduction printed, sundry and standard, is counted once: together they are the total
        // deductions.
        EXPECT_EQ(sum(printedSundry) + sum(printedStd), totdedns)
            << who << " the deductions printed add up to the total: sundry " << show(printedSundry).toStdString() << ", standard "
            << show(printedStd).toStdString();
        // Earnings less deductions is the net.
        EXPECT_EQ(sum(printedIncome), gross) << who << " the income adds up to the gross";
        EXPECT_EQ(amountBeside(w, QStringLiteral("Tot Std Dedns"), kMargin + 266, kSundryRight), s.m("m3dedns") + s.m("m3paye")) << who;
        EXPECT_EQ(s.m("m3odedns") + s.m("m3dedns") + s.m("m3paye"), totdedns) << who << " the total is the sundry and standard totals";
        EXPECT_EQ(gross - totdedns, net) << who << " gross less deductions";
    }

    // One side of the both-currency payslip: its lines are the stored ones, they add up to its gross
    // and its total deductions, and the gross less the deductions is its net.
    struct Side {
        const char* name;
        double incomeRight, dednRight;
        std::vector<long long> income, dedns;
        long long gross, totdedns, net;
    };
    static void checkSide(const PageWords& w, const Side& side, double top, double totals, const std::string& who)
    {
        const std::string at = who + " " + side.name;
        const std::vector<long long> income = columnAmounts(w, side.incomeRight, top, totals);
        const std::vector<long long> dedns = columnAmounts(w, side.dednRight, top, totals);
        EXPECT_EQ(sortedNonNil(income), sortedNonNil(side.income)) << at << " income: " << show(income).toStdString();
        EXPECT_EQ(sortedNonNil(dedns), sortedNonNil(side.dedns)) << at << " deductions: " << show(dedns).toStdString();
        const std::vector<long long> foot = columnAmounts(w, side.incomeRight, totals - 2, totals + 2);
        const long long gross = foot.empty() ? 0 : foot.front();
        const std::vector<long long> footd = columnAmounts(w, side.dednRight, totals - 2, totals + 2);
        const long long totdedns = footd.empty() ? 0 : footd.front();
        EXPECT_EQ(gross, side.gross) << at << " gross";
        EXPECT_EQ(totdedns, side.totdedns) << at << " total deductions";
        EXPECT_EQ(sum(income), gross) << at << " the income adds up to the gross";
        EXPECT_EQ(sum(dedns), totdedns) << at << " the deductions add up to the total";
        EXPECT_EQ(gross - totdedns, side.net) << at << " gross less deductions is the net";
        const std::vector<long long> net = columnAmounts(w, side.dednRight, totals + 2, totals + 2 + 16);
        EXPECT_EQ(net.empty() ? 0 : net.front(), side.net) << at << " net printed";
    }
    static void checkBoth(const PageWords& w, const Slip& s, const std::string& who)
    {
        const double top = captionLine(w, QStringLiteral("ZWG Income"), kMargin + 22);
        const double totals = captionLine(w, QStringLiteral("Gross Pay"), kMargin + 22);
        ASSERT_TRUE(top > 0 && totals > top) << who;
        std::vector<long long> zi = s.slotAmounts(true, 1, 10), zd = s.slotAmounts(false, 1, 10), ui = s.slotAmounts(true, 11, 20), ud = s.slotAmounts(false, 11, 20);
        zi.push_back(s.m("m3salary"));
        zi.push_back(s.m("m3roundall"));
        zd.push_back(s.m("m3roundbf"));
        zd.push_back(s.m("m3negall"));
        ui.push_back(s.m("m3nstsal"));
        ui.push_back(s.m("m3uroundall"));
        ud.push_back(s.m("m3uroundbf"));
        ud.push_back(s.m("m3nstnegall"));
        checkSide(w, {"ZWG", kZwgIncomeRight, kZwgDednRight, zi, zd, s.m("m3prgross"), s.m("m3totdedns"), s.m("m3net")},
                  top, totals, who);
        checkSide(w, {"US$", kUsdIncomeRight, kUsdDednRight, ui, ud, s.m("m3prnstgross"), s.m("m3nsttotdedns"), s.m("m3nstnet")},
                  top, totals, who);
        EXPECT_EQ(amountBeside(w, QStringLiteral("Allowances"), kMargin + 392 + 22, kUsdIncomeRight), s.m("m3nstallow")) << who;
    }
};

// Every payslip of the run, read back from the PDF: every amount printed is its stored figure, and
// in each currency the earnings less the deductions are the net pay. The payslip's gross is the
// employee's gross of the period, and the company's gross is the sum of them.
TEST_P(PayRunWholePayslips, EveryPayslipPrintsItsStoredFiguresAndBalancesInEachCurrency)
{
    makeCompany(QString::fromLatin1(GetParam()));
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    const std::vector<PageWords> pages = printPayslips();
    ASSERT_FALSE(pages.empty());
    int bordered = 0, both = 0;
    QSet<QString> paid;
    for (const PageWords& w : pages) {
        const QString number = numberOn(w);
        if (number.isEmpty())
            continue;   // the totals pages
        const Slip s = slipOf(number);
        ASSERT_FALSE(s.mtd.empty()) << number.toStdString() << " has a payslip and no month-to-date record";
        const std::string who = number.toStdString();
        EXPECT_EQ(s.m("m3prgross"), s.m("m3gross")) << who;
        EXPECT_EQ(s.m("m3gross"), cents(money("QVMASTER", "M1", number, "M1GROSS"))) << who;
        EXPECT_EQ(s.m("m3net"), cents(money("QVMASTER", "M1", number, "M1NET"))) << who;
        if (captionLine(w, QStringLiteral("ZWG Income"), kMargin + 22) >= 0) {
            checkBoth(w, s, who);
            ++both;
        } else {
            checkBordered(w, s, who);
            ++bordered;
        }
        paid << number;
    }
    // Everyone paid this period has his payslip.
    EXPECT_EQ(paid.size(), scalar(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC'")).toInt());
    EXPECT_GT(bordered, 0);
    if (mode == QLatin1String("E")) {
        EXPECT_GT(both, 0);
    }
    // The company's gross of the period is the employees' gross.
    EXPECT_EQ(cents(num(QStringLiteral("select c7gross from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                        {ctx().c2taxyear, ctx().c2period})),
              cents(num(QStringLiteral("select sum(m3prgross) from qvmtd where m3comp = 'ABC'"))));
}

INSTANTIATE_TEST_SUITE_P(CurrencyModes, PayRunWholePayslips, ::testing::Values("A", "E"));

// The condensed, blank, analysis, cost-centre and small layouts of the run: every paid employee
// once, nobody of a second company paid in the same file, the payroll totals equal to the sums of
// the stored records (the cost-centre payslip closes each cost centre with the company's totals
// instead).
class PayRunWholeCompactSlips : public PayRunWholePayslips {};

TEST_P(PayRunWholeCompactSlips, EveryPaidEmployeePrintsOnceAndThePayrollTotalsAreTheRecordsSums)
{
    // A second company beside it, made by the take-on run, with the same employee numbers, pay
    // point and cost centre: none of its employees ("Stranger") is on this company's payslips.
    {
        qv::TakeOnChoices base;
        base.code = QStringLiteral("XYZ");
        base.paid = QStringLiteral("M");
        base.taxYear = 2025;
        base.name = QStringLiteral("Other Trading");
        base.password = QStringLiteral("Se cret");
        const QDate today(2026, 12, 14);
        qv::TakeOnChoices ch = qv::setdefaults(base, qv::takeOnPayDate(2025, QStringLiteral("M"), today));
        ch.paid = QStringLiteral("M");
        ASSERT_TRUE(qv::takeonrun(ch, today)) << dialogs->texts().join('|').toStdString();
        ctx().c2comp = QStringLiteral("XYZ");
        ASSERT_TRUE(a003startup());
        const QString theirPpt = scalar(QStringLiteral("select min(p1ppt) from qvppt where p1comp = 'XYZ' and p1ppt <> '999'")).toString();
        cost = scalar(QStringLiteral("select min(c1cost) from qvcost where c1comp = 'XYZ'")).toString();
        for (const char* n : {"00001", "00002", "00003"}) {
            createEmployee(QString::fromLatin1(n), theirPpt, QStringLiteral("Stranger"));
            exec(QStringLiteral("update qvmaster set m1salary = 7777.77, m1rate = 353.535, m1pmethod = 'C' where m1comp = 'XYZ' and m1number = ?"),
                 {QString::fromLatin1(n)});
        }
        // The helper files the dates under this test's company: they are the other company's.
        exec(QStringLiteral("update qvdates set d3comp = 'XYZ' where d3comp = 'ABC'"));
        exec(QStringLiteral("update qvparam set p7flag68 = 'M' where p7comp = 'XYZ'"));
        exec(QStringLiteral("update qvcodates set c3crossrate = 25 where c3comp = 'XYZ'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        // Its own pay run: its payslip records are there to be left out.
        ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_GT(scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'XYZ' and p5number <> '99999'")).toInt(), 0);
        ctx().c2comp = QStringLiteral("ABC");
    }
    makeCompany(QString::fromLatin1(GetParam()));
    // The small-payslip group: pay generation writes the condensed lines.
    exec(QStringLiteral("update qvparam set p7flag68 = 'M' where p7comp = 'ABC'"));
    ctx().p7flag68 = QStringLiteral("M");
    ctx().c2sepbonus = QStringLiteral("N");
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    QStringList numbers;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number from qvmtd where m3comp = 'ABC' and (m3gross <> 0 or m3net <> 0)"));
    while (q.next()) numbers << q.value(0).toString().trimmed();
    ASSERT_FALSE(numbers.isEmpty());
    const double net = num(QStringLiteral("select sum(m3net) from qvmtd where m3comp = 'ABC' and (m3gross <> 0 or m3net <> 0)"));
    const double takehome = num(QStringLiteral("select sum(m3takehome) from qvmtd where m3comp = 'ABC' and (m3gross <> 0 or m3net <> 0)"));
    auto print = [&](const char* letter) {
        SCOPED_TRACE(letter);
        Context& c = ctx();
        c.printmode = QStringLiteral("F");
        c.pdffolder = root.path() + QStringLiteral("/payslips");
        QDir().mkpath(c.pdffolder);
        resetPayslipRequest();
        loadStoredPayslipOptions();
        payslipreq().earlychoice = QStringLiteral("A");
        payslipreq().typeletter = QString::fromLatin1(letter);
        // The cost-centre payslip's list rebuilt from the run, as when the layout is changed to it.
        if (*letter == 'C') payslipreq().changed = QStringLiteral("Y");
        dialogs->clear();
        ASSERT_TRUE(b67preview()) << dialogs->texts().join('|').toStdString();
        QStringList lines;
        for (int page = 1; page <= qvtest::pdfPageCount(payslipreq().pdffile); ++page) lines += qvtest::pdfPageLines(payslipreq().pdffile, page);
        const QString text = lines.join(QLatin1Char('\n'));
        EXPECT_FALSE(text.contains(QStringLiteral("Stranger"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Other Trading"))) << text.toStdString();
        for (const QString& number : numbers)
            EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\b(No\\.|Number) ") + number + QStringLiteral("\\b"))), 1)
                << number.toStdString() << "\n" << text.toStdString();
        // The cost-centre payslip closes each cost centre with the company's totals of the period.
        if (*letter == 'C') {
            EXPECT_TRUE(text.contains(QStringLiteral("Total Gross"))) << text.toStdString();
            return;
        }
        // The percentage-of-net payslip (a company whose settings say so, whatever the type letter)
        // stands alone, without totals: its employees' net pay adds up to the run's take-home.
        if (ctx().q1flag41 == QLatin1String("Y")) {
            EXPECT_EQ(payslipreq().parts, QStringList{QStringLiteral("Tqvqb20hpe")});
            static const QRegularExpression netAmount(QStringLiteral("(?:^| )Net (-?[\\d,]+\\.\\d\\d)"));
            double paid = 0;
            int slips = 0;
            for (const QString& l : lines)
                for (auto it = netAmount.globalMatch(l); it.hasNext(); ++slips) paid += it.next().captured(1).remove(QLatin1Char(',')).toDouble();
            EXPECT_GT(slips, 0) << text.toStdString();
            EXPECT_EQ(std::llround(paid * 100), cents(takehome)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Employees Printed"))) << text.toStdString();
            return;
        }
        // The logo payslip: the company's logo on it, and the company's totals of the period after
        // the payslips.
        if (*letter == 'L') {
            QProcess images;
            images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), payslipreq().pdffile});
            ASSERT_TRUE(images.waitForFinished(30000));
            const int pictures = int(QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
            EXPECT_EQ(pictures, numbers.size()) << "one logo on each payslip";
            // (The totals pages are those of the rows marked as paid in the local currency: none in
            // a company paying in US$ only.)
            const QVariantList period{ctx().viewyear, ctx().c2period};
            const bool local = scalar(QStringLiteral("select c7anyrtgs from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? "
                                                     "and c7period = ?"),
                                      period)
                                   .toString()
                                   .trimmed()
                               == QLatin1String("Y");
            EXPECT_EQ(local, mode != QLatin1String("A"));
            EXPECT_EQ(text.contains(QStringLiteral("Company Totals")), local) << text.toStdString();
            if (local) {
                const double runGross = num(QStringLiteral("select c7gross from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? "
                                                           "and c7period = ?"),
                                            period);
                EXPECT_TRUE(lines.contains(QStringLiteral("This Run ") + payslipAmountText(runGross) + QLatin1Char(' ') + payslipAmountText(net)))
                    << text.toStdString();
            }
            return;
        }
        // The twenty-allowance payslip has no totals page: its employees' nets add up to the run's.
        if (*letter == 'T') {
            double due = 0;
            for (const QString& l : lines)
                if (l.startsWith(QStringLiteral("Net Pay Due "))) due += QString(l.mid(12)).remove(QLatin1Char(',')).toDouble();
            EXPECT_EQ(std::llround(due * 100), std::llround(net * 100)) << text.toStdString();
            return;
        }
        EXPECT_TRUE(lines.contains(QStringLiteral("Employees Printed ") + QString::number(numbers.size()))) << text.toStdString();
        if (*letter != 'Y') {
            EXPECT_TRUE(lines.contains(QStringLiteral("Net Pay ") + payslipAmountText(net))) << text.toStdString();
        }
    };
    for (const char* letter : {"M", "N", "K", "C"}) print(letter);
    // The small payslip: the pay run prepares its own payslip kind for it. (In both currencies the
    // small layout prints the US$ side, whose employees the run gives the bordered kind: not here.)
    if (mode == QLatin1String("E")) return;
    exec(QStringLiteral("update qvparam set p7flag68 = 'Y' where p7comp = 'ABC'"));
    ctx().p7flag68 = QStringLiteral("Y");
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    print("Y");
    // The twenty-allowance payslip: the pay run prepares the kind "T" records for it.
    exec(QStringLiteral("update qvparam set p7flag68 = 'T' where p7comp = 'ABC'"));
    ctx().p7flag68 = QStringLiteral("T");
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    print("T");
    // The logo payslip, after a run for the full-size payslips, with the company's logo as the
    // main menu finds it.
    exec(QStringLiteral("update qvparam set p7flag68 = 'L' where p7comp = 'ABC'"));
    ctx().p7flag68 = QStringLiteral("L");
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    QDir().mkpath(root.path() + QStringLiteral("/photos"));
    ctx().logofile = root.path() + QStringLiteral("/photos/ABCLOGO.jpg");
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(ctx().logofile, "JPG"));
    print("L");
    ctx().logofile.clear();
    // The percentage-of-net payslip: a company paying in the local currency whose stored settings
    // say "%age of Net" (Q1FLAG41 "Y"), read as the Payslips screen reads them, prints it in place
    // of the bordered payslip of its type letter.
    if (mode != QLatin1String("N")) return;
    exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvquest set q1flag41 = 'Y' where q1comp = 'ABC' and q1seq = '0'"));
    dm().ibquorin.commit();
    ctx().p7flag68 = QStringLiteral("B");
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    a33rdquest();
    ASSERT_EQ(ctx().q1flag41, QStringLiteral("Y"));
    print("B");
    EXPECT_EQ(cents(num(QStringLiteral("select sum(m3takehome) from qvmtd where m3comp = 'ABC' and (m3gross <> 0 or m3net <> 0)"))), cents(takehome))
        << "the run for the bordered payslips pays as the first";
}

INSTANTIATE_TEST_SUITE_P(CurrencyModes, PayRunWholeCompactSlips, ::testing::Values("N", "A", "E"));

} // namespace
