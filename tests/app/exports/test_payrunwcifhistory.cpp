// The WCIF of a 2024 history over periods the pay run itself paid and closed: a company made by the
// take-on run for tax year 2024 with an industry council at a WCIF rate, two employees made through
// their own routine under it and one under the company's own council, two periods paid by pay
// generation and closed by the pay update, which keeps each month's WCIF, base and levy, in the
// history, each levy at the employee's own council's rate from the first period on (the councils
// in use are counted over the staff, not over month-to-date rows not yet written). The cost
// centre analysis of those periods reads it and works out nothing; over a history kept without it (closed before the pay update kept it) the analysis works the same
// figures out and writes them back to each history row; its WCIF line is the sum of the levies,
// and the next analysis reads them back and works out nothing.
#include "exports/costanalysis.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class PayRunWcifHistory : public qvtest::PayRunCompany<> {
protected:
    costs::CostOptions analysisOf(int from, int to) const
    {
        costs::CostOptions o;
        o.comp = QStringLiteral("ABC");
        o.current = false;
        o.year = historyYear;
        o.fromPeriod = from;
        o.toPeriod = to;
        o.currentPeriod = ctx().c2period;
        o.payDate = ctx().c2paydate;
        o.currencyMode = QStringLiteral("N");
        o.companyNec = ctx().c2nec;
        o.crossRate = 25;
        return o;
    }
    // The company total line's WCIF (110) as the analysis posted it.
    static double wcifLine()
    {
        return num(QStringLiteral("select coalesce(sum(y9cmtd), 0) from qvytdcost where y9comp = 'ABC' and y9code = 110 and y9cost = 'zzzzzz'"));
    }
};

TEST_F(PayRunWcifHistory, TheAnalysisWritesTheWorkedOutWcifBackToTheHistory)
{
    takeOnCompany(QStringLiteral("M"), 2024);
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("update qvparam set p7flag122 = 'N' where p7comp = 'ABC'"));
    // The council as the Industry Councils screen keeps one (a code table row).
    exec(QStringLiteral("insert into qvnec (n2nec, n2name, n2wcif) values ('ENG', 'Engineering', 1.5)"));
    const std::pair<const char*, double> staff[] = {{"    1", 20000}, {"    2", 13000}, {"    3", 9000}};
    for (const auto& [number, salary] : staff) {
        createEmployee(QString::fromLatin1(number), ppt);
        setSalary(QString::fromLatin1(number), salary, 0, QStringLiteral("m1pmethod = 'C'"));
    }
    exec(QStringLiteral("update qvmaster set m1nec = 'ENG' where m1comp = 'ABC' and m1number <> '    3'"));
    exec(QStringLiteral("update qvcompany set c2autonec = 'N' where c2comp = 'ABC'"));
    payHistory(2);
    ASSERT_FALSE(HasFatalFailure());
    const int from = closedPeriods.front(), to = closedPeriods.back();
    // Each history row's WCIF: the base his pay of the period, the levy his council's rate of it;
    // the sum of the levies.
    const auto keptLevies = [&] {
        double levies = 0;
        int rows = 0;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1number, t1period, t1netsal, t1wcifamt, t1wcif, t1usdwcifamt, t1usdwcif from qvtran "
                                                        "where t1comp = 'ABC' and t1year = ? and t1period between ? and ? order by 1, 2"),
                                         {historyYear, from, to});
        while (q.next()) {
            ++rows;
            const QString number = q.value(0).toString();
            SCOPED_TRACE(number.toStdString() + " period " + q.value(1).toString().toStdString());
            const double base = q.value(2).toDouble();
            EXPECT_GT(base, 0);
            // The base is his pay of the period; the levy his council's rate of it.
            EXPECT_EQ(cents(q.value(3).toDouble()), cents(base));
            const double rate = num(QStringLiteral("select n.n2wcif from qvmaster m join qvnec n on n.n2nec = m.m1nec where m.m1comp = 'ABC' and m.m1number = ?"),
                                    {number});
            if (number.trimmed() != QLatin1String("3"))
                EXPECT_EQ(rate, 1.5);
            const double levy = std::round(base * rate) / 100;
            EXPECT_EQ(cents(q.value(4).toDouble()), cents(levy));
            EXPECT_EQ(cents(q.value(5).toDouble()), 0);
            EXPECT_EQ(cents(q.value(6).toDouble()), 0);
            levies += q.value(4).toDouble();
        }
        EXPECT_EQ(rows, 6);
        return levies;
    };
    const double kept = keptLevies();
    EXPECT_GT(kept, 0) << "the pay update keeps the month's WCIF";
    costs::CostResult r;
    QString error;
    ASSERT_TRUE(costs::runCostAnalysis(dm().ibquorin, analysisOf(from, to), r, &error)) << error.toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(cents(wcifLine()), cents(kept)) << "the WCIF line is the sum of the levies kept";
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvytdcost where y9comp = 'ABC' and y9code between 422 and 425")).toInt(), 0)
        << "nothing worked out over a history that keeps its WCIF";
    // By hand: a history closed before the pay update kept the WCIF; no run of this version
    // leaves it empty.
    exec(QStringLiteral("update qvtran set t1wcifamt = 0, t1wcif = 0, t1usdwcifamt = 0, t1usdwcif = 0 where t1comp = 'ABC'"));
    ASSERT_TRUE(costs::runCostAnalysis(dm().ibquorin, analysisOf(from, to), r, &error)) << error.toStdString();
    dm().ibquorin.commit();
    const double levies = keptLevies();
    EXPECT_EQ(cents(levies), cents(kept)) << "the analysis works out what the pay update kept";
    EXPECT_EQ(cents(wcifLine()), cents(levies)) << "the WCIF line is the sum of the levies written";
    // The next analysis reads the history: the same line, no difference lines, nothing written.
    QStringList before;
    QSqlQuery all = dm().ibquorin.exec(QStringLiteral("select t1number, t1period, t1wcifamt, t1wcif from qvtran where t1comp = 'ABC' order by 1, 2"));
    while (all.next()) before << QStringLiteral("%1|%2|%3|%4").arg(all.value(0).toString(), all.value(1).toString(), all.value(2).toString(), all.value(3).toString());
    ASSERT_TRUE(costs::runCostAnalysis(dm().ibquorin, analysisOf(from, to), r, &error)) << error.toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(cents(wcifLine()), cents(levies));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvytdcost where y9comp = 'ABC' and y9code between 422 and 425")).toInt(), 0);
    QStringList after;
    QSqlQuery again = dm().ibquorin.exec(QStringLiteral("select t1number, t1period, t1wcifamt, t1wcif from qvtran where t1comp = 'ABC' order by 1, 2"));
    while (again.next()) after << QStringLiteral("%1|%2|%3|%4").arg(again.value(0).toString(), again.value(1).toString(), again.value(2).toString(), again.value(3).toString());
    EXPECT_EQ(after, before);
}

// A 2024 history paid in both currencies with a back pay in US$ (the back-pay code kept in US$, as
// the allowance codes screen keeps it): the US$ WCIF base the analysis writes back is his US$
// salary and his US$ back pay, as the pay update kept it. The pay update keeps no US$ back pay in
// the history row; the analysis takes it from the period's year-to-date lines, as the NSSA returns do.
TEST_F(PayRunWcifHistory, TheUsdBaseOfABothCurrenciesPeriodCarriesTheUsdBackPay)
{
    takeOnCompany(QStringLiteral("M"), 2024);
    if (HasFatalFailure())
        return;
    setCurrencyMode(QStringLiteral("E"));
    if (HasFatalFailure())
        return;
    // A council with a WCIF rate, as the councils screen keeps it (a code table row).
    exec(QStringLiteral("insert into qvnec (n2nec, n2name, n2wcif) values ('ENG', 'Engineering', 1.5)"));
    const QString number = QStringLiteral("    4");
    createEmployee(number, ppt);
    setSalary(number, 20000, 400, QStringLiteral("m1pmethod = 'C', m1nec = 'ENG'"));
    exec(QStringLiteral("update qvcompany set c2autonec = 'N' where c2comp = 'ABC'"));
    exec(QStringLiteral("update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = 12"));
    ASSERT_EQ(scalar(QStringLiteral("select a1type from qvallow where a1comp = 'ABC' and a1allow = 12")).toString().trimmed(), QStringLiteral("P"));
    addEarning(number, 20, 12, 50, 0, QStringLiteral("Y"));
    const int p = ctx().c2period;
    payAndClosePeriod();
    ASSERT_FALSE(HasFatalFailure());
    historyYear = 2024;
    const auto tran = [&](const char* col) {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?")
                       .arg(QLatin1String(col)),
                   {number, p});
    };
    const double usdBackPay = num(QStringLiteral("select coalesce(sum(y1nstamt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and "
                                                 "y1year = 2024 and y1period = ? and y1allow = 12"),
                                  {number, p});
    ASSERT_EQ(cents(usdBackPay), 5000) << "the US$ back-pay line of the period";
    ASSERT_EQ(cents(tran("t1usbackpay")), 0) << "the pay update keeps no US$ back pay in the history";
    const double usdSalary = tran("t1nstsalary");
    ASSERT_GT(usdSalary, 0);
    // The pay update keeps the month's WCIF: the US$ base his US$ salary and back pay.
    EXPECT_EQ(cents(tran("t1usdwcifamt")), cents(usdSalary + usdBackPay));
    EXPECT_EQ(cents(tran("t1usdwcif")), std::llround((usdSalary + usdBackPay) * 1.5));
    EXPECT_EQ(cents(tran("t1wcifamt")), cents(tran("t1netsal")));
    // By hand: the history of a period closed before the pay update kept the WCIF; no run of this
    // version leaves it empty. The analysis works the same figures out.
    exec(QStringLiteral("update qvtran set t1wcifamt = 0, t1wcif = 0, t1usdwcifamt = 0, t1usdwcif = 0 where t1comp = 'ABC'"));
    costs::CostOptions o = analysisOf(p, p);
    o.currencyMode = QStringLiteral("E");
    o.periodModes[p] = QStringLiteral("E");
    costs::CostResult r;
    QString error;
    ASSERT_TRUE(costs::runCostAnalysis(dm().ibquorin, o, r, &error)) << error.toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(cents(tran("t1usdwcifamt")), cents(usdSalary + usdBackPay));
    EXPECT_EQ(cents(tran("t1usdwcif")), std::llround((usdSalary + usdBackPay) * 1.5));
    EXPECT_EQ(cents(tran("t1wcifamt")), cents(tran("t1netsal")));
}

} // namespace
