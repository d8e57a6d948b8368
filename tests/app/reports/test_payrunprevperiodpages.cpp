// The previous-period transactions pages over the history the pay run stored: a company made by
// the take-on run, two employees through their own routine, one with an allowance and a day of
// short time in the first period, two periods paid by pay generation and closed by the pay update
// and a third generated. The totals line of the enquiry page and of the transactions page is the
// period's stored history summed (gross less short time, salary, allowance net, allowances,
// deductions, other deductions, PAYE, net, benefits, allowance gross), for the whole company or an
// employee range; the other company's rows stay out; run twice, the same pages.
#include "reports/ytd/prevperiodlayout.h"
#include "reports/engine/reportoutput.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class QinPrevPeriodPages : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 9000, 0, QStringLiteral("m1pmethod = 'C'"));
        const int allowance = scalar(QStringLiteral("select min(a1allow) from qvallow where a1comp = 'ABC' and a1allow between 1 and 92 and "
                                                    "coalesce(a1type, '') not in ('O', 'U', 'R', 'C', 'L') and coalesce(a1bigrate, 0) in (0, 1)"))
                                  .toInt();
        ASSERT_GT(allowance, 0);
        addEarning(QStringLiteral("    1"), 1, allowance, 1500, 0, QStringLiteral("N"));
        // A day's short time in the first period (the pay update clears it at the close).
        exec(QStringLiteral("update qvmaster set m1stime = 1 where m1comp = 'ABC' and m1number = '    1'"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        // Two companies in one file: the take-on gives each company a database file of its own, so
        // no run makes another company's history beside this one; it is copied as company "XYZ"'s
        // with ten times every figure the totals add.
        copyToSecondCompany("QVTRAN",
                            {"T1SALARY", "T1ALLOWS", "T1STAMT", "T1ANET", "T1DEDNS", "T1ODEDNS", "T1PAYE", "T1NET", "T1BEN", "T1AGROSS"}, 10);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    PrevPeriodRequest request(int period) const
    {
        PrevPeriodRequest r;
        r.year = historyYear;
        r.period = period;
        r.program = QStringLiteral("Quorin");
        r.version = QStringLiteral("9");
        r.company = QStringLiteral("Acme Trading");
        r.periodCaption = QString::number(period);
        r.yearCaption = QString::number(historyYear);
        r.runOn = QStringLiteral("14/12/2026 10:00");
        return r;
    }
    // The totals line as the stored history of the period makes it (of one employee when given).
    QString storedTotals(int period, const QString& number = QString()) const
    {
        QString sql = QStringLiteral("select sum(t1salary + t1allows - t1stamt), sum(t1salary), sum(t1anet), sum(t1allows), sum(t1dedns), "
                                     "sum(t1odedns), sum(t1paye), sum(t1net), sum(t1ben), sum(t1agross) from qvtran "
                                     "where t1comp = 'ABC' and t1year = ? and t1period = ?");
        QVariantList binds{historyYear, period};
        if (!number.isEmpty()) {
            sql += QStringLiteral(" and t1number = ?");
            binds << number;
        }
        QSqlQuery q = dm().ibquorin.exec(sql, binds);
        QStringList cells{QStringLiteral("Totals")};
        EXPECT_TRUE(q.next());
        for (int i = 0; i < 10; ++i)
            cells << QString::number(q.value(i).toDouble(), 'f', 2);
        return cells.join(QLatin1Char(' '));
    }
};

TEST_F(QinPrevPeriodPages, TotalsAreThePeriodsStoredHistory)
{
    ASSERT_FALSE(HasFatalFailure());
    const int first = closedPeriods.front(), last = closedPeriods.back();
    // The run's figures the totals must show: short time and the allowance in the first period,
    // no short time in the second.
    ASSERT_GT(num(QStringLiteral("select t1stamt from qvtran where t1comp = 'ABC' and t1number = '    1' and t1period = ?"), {first}), 0);
    ASSERT_EQ(num(QStringLiteral("select t1stamt from qvtran where t1comp = 'ABC' and t1number = '    1' and t1period = ?"), {last}), 0);
    ASSERT_GT(num(QStringLiteral("select t1allows from qvtran where t1comp = 'ABC' and t1number = '    1' and t1period = ?"), {first}), 0);
    ASSERT_NE(storedTotals(first), storedTotals(last));
    for (int period : {first, last}) {
        SCOPED_TRACE(period);
        const auto pages = fillPrevPeriodPages(request(period));
        ASSERT_EQ(pages[0].pages.size(), 1u);
        ASSERT_EQ(pages[2].pages.size(), 1u);
        const QStringList enquiry = rep::pageLines(pages[0], 0), tran = rep::pageLines(pages[2], 0);
        EXPECT_EQ(enquiry.last(), storedTotals(period)) << enquiry.join('\n').toStdString();
        EXPECT_EQ(tran.last(), storedTotals(period)) << tran.join('\n').toStdString();
        // Run again, the same pages.
        const auto again = fillPrevPeriodPages(request(period));
        EXPECT_EQ(rep::pageLines(again[0], 0), enquiry);
        EXPECT_EQ(rep::pageLines(again[2], 0), tran);
        // One employee's range: his history alone.
        for (const QString& n : {QStringLiteral("    1"), QStringLiteral("    2")}) {
            PrevPeriodRequest r = request(period);
            r.fromNumber = r.toNumber = n;
            const auto one = fillPrevPeriodPages(r);
            ASSERT_EQ(one[2].pages.size(), 1u) << n.toStdString();
            EXPECT_EQ(rep::pageLines(one[2], 0).last(), storedTotals(period, n)) << n.toStdString();
        }
    }
    // The generated period has no history yet: no transactions page.
    EXPECT_TRUE(fillPrevPeriodPages(request(openPeriod))[2].pages.empty());
}

} // namespace
