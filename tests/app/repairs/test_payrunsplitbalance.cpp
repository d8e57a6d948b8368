// The stored balances of a company paying a share of the gross in US$ ("%age of Gross" on Currency
// Flags) over a history the runs made: a company made by the take-on run, employees through their
// own routine with a salary (their whole pay in US$ terms), an allowance and a sundry deduction,
// two periods paid by pay generation and closed by the pay update (at the cross rates 25 and 20)
// and a third generated. The control lines the run stores hold the local salary on line 0, as the
// history and the year-to-date rows hold it, and add up to their total lines; the comparison of
// the three stores finds them in balance, and the control totals rebuilt from the year-to-date
// rows are those the run wrote.
#include "app/splitpayruns.h"
#include "common/startup.h"
#include "repairs/balancecompare.h"
#include "repairs/repairrun.h"
#include "repairs/staffcorrections.h"

#include "balancecomparison.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class QmnSplitBalance : public qvtest::SplitPayRuns<>, protected qvtest::BalanceComparisonChecks {
protected:
    void SetUp() override
    {
        SplitPayRuns::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        percentOfGross(QStringLiteral("40"));
        if (HasFatalFailure())
            return;
        const struct {
            const char* number;
            double salary, housing, sundry;
        } staff[] = {{"    1", 1000, 50, 12}, {"    2", 900, 0, 0}};
        for (const auto& s : staff) {
            const QString n = QString::fromLatin1(s.number);
            createEmployee(n, ppt);
            setSalary(n, s.salary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            if (s.housing != 0)
                addEarning(n, 1, 14, s.housing, 0, QStringLiteral("N"));
            if (s.sundry != 0)
                addDeduction(n, 1, 4, s.sundry, QStringLiteral("N"));
        }
        payHistory(2, {QStringLiteral("20")});
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
    }

    // The comparison as its screen runs it: the viewed year set to the year compared.
    BalanceComparison compare()
    {
        ctx().viewyear = historyYear;
        return compareBalances(historyYear, closedPeriods.front(), closedPeriods.back());
    }
    // A sum over the history of `period`, or of the closed periods when `period` is 0.
    double qmnHistory(const char* expr, int period = 0)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?")
                       .arg(QLatin1String(expr)),
                   {historyYear, period ? period : closedPeriods.front(), period ? period : closedPeriods.back()});
    }
    // A field of the allowance side of control line `acode` of pay point `point` in `period`.
    double qmnLine(const QString& point, int period, int acode, const char* field)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvcontrol where c6comp = 'ABC' and c6ppt = ? and c6taxyear = ? "
                                  "and c6period = ? and c6acode = ?")
                       .arg(QLatin1String(field)),
                   {point, historyYear, period, acode});
    }
};

// Every period the run paid, at its own rate: the salary line holds the local salary the history
// and the year-to-date rows hold (the local part of the pay, not the whole pay in US$ terms), the
// US$ salary its own line, and the allowance total line the sum of the allowance lines, so that
// the gross line is the sum of the salary lines and the allowance total.
TEST_F(QmnSplitBalance, TheSalaryLineIsTheLocalSalaryAndTheLinesAddUpToTheGross)
{
    if (HasFatalFailure())
        return;
    std::vector<int> periods = closedPeriods;
    periods.push_back(openPeriod);
    for (int period : periods) {
        SCOPED_TRACE("period " + std::to_string(period));
        const double rate = num(QStringLiteral("select c7crossrate from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? "
                                               "and c7period = ?"),
                                {historyYear, period});
        ASSERT_EQ(cents(rate), period == closedPeriods.back() ? 2000 : 2500);
        // The local salary: 60 per cent of the whole pay in US$ terms, at the period's rate; its
        // stores for a closed period, its month-to-date rows for the open one.
        const double local = (1000 + 900) * 0.6 * rate;
        if (period != openPeriod) {
            ASSERT_EQ(cents(qmnHistory("t1netsal", period)), cents(local));
            ASSERT_EQ(cents(num(QStringLiteral("select sum(y1amt) from qvytdallow where y1comp = 'ABC' and y1year = ? and y1period = ? "
                                               "and y1allow = 0"),
                                {historyYear, period})),
                      cents(local));
        } else {
            ASSERT_EQ(cents(num(QStringLiteral("select sum(m3netsal) from qvmtd where m3comp = 'ABC'"))), cents(local));
        }
        for (const QString& point : {ppt, QStringLiteral("999")}) {
            SCOPED_TRACE("pay point " + point.toStdString());
            EXPECT_EQ(cents(qmnLine(point, period, 0, "c6aamt")), cents(local));
            EXPECT_EQ(cents(qmnLine(point, period, 0, "c6azwl")), cents(local));
            EXPECT_EQ(cents(qmnLine(point, period, 0, "c6ausd")), 0);
            EXPECT_EQ(cents(qmnLine(point, period, 100, "c6aamt")), cents((1000 + 900) * 0.4));
            const double allowances = num(QStringLiteral("select coalesce(sum(c6aamt), 0) from qvcontrol where c6comp = 'ABC' and c6ppt = ? "
                                                         "and c6taxyear = ? and c6period = ? and c6acode > 0 and c6acode < 408 "
                                                         "and c6acode <> 100"),
                                          {point, historyYear, period});
            EXPECT_GT(cents(allowances), 0) << "the housing allowance and the rounding";
            EXPECT_EQ(cents(qmnLine(point, period, 409, "c6aamt")), cents(allowances));
            EXPECT_EQ(cents(qmnLine(point, period, 410, "c6aamt")),
                      cents(qmnLine(point, period, 0, "c6aamt") + qmnLine(point, period, 100, "c6aamt") + allowances));
        }
    }
}

// The history, the year-to-date rows by period and the control totals of the periods the runs
// paid and closed agree on every figure: no mark, no difference and no verdict, the settings
// switch set; the salary is the history's local and US$ salaries, the same twice over.
TEST_F(QmnSplitBalance, TheThreeStoresOfAPercentageSplitAgree)
{
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("update qvquest set q1flag6 = 'N' where q1comp = 'ABC' and q1seq = '0'"));
    dialogs->clear();
    const BalanceComparison r = compare();
    EXPECT_TRUE(dialogs->entries().empty()) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(markedRows(r, 0), QString());
    EXPECT_EQ(markedRows(r, 1), QString());
    EXPECT_FALSE(r.diffGross[0] || r.diffGross[1] || r.diffNet[0] || r.diffNet[1]);
    EXPECT_EQ(r.verdict, BalanceVerdict::None) << verdictTexts(r.verdict).join(' ').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select q1flag6 from qvquest where q1comp = 'ABC' and q1seq = '0'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(r.employeesIncluded, 2 * int(closedPeriods.size()));
    for (int row = 0; row < BrRowCount; ++row)
        for (BalanceColumn col : {BcByPeriod, BcControl})
            EXPECT_EQ(cents(double(r.cells[col][size_t(row)])), cents(double(r.cells[BcTransactions][size_t(row)])))
                << balanceRowLabel(BalanceRow(row)).toStdString() << " column " << int(col);
    EXPECT_GT(qmnHistory("t1nstsalary"), 0);
    EXPECT_EQ(cents(double(r.cells[BcControl][BrSalary])), cents(qmnHistory("t1salary + t1nstsalary")));
    EXPECT_EQ(cents(double(r.cells[BcControl][BrUsdSalary])), cents(qmnHistory("t1nstsalary")));
    EXPECT_GT(cents(double(r.cells[BcControl][BrPaye])), 0);
    expectNetsAreGrossLessDeductions(r);

    const BalanceComparison again = compare();
    expectSameFigures(again, r);
}

// The company's control lines of each closed period rebuilt by the staff correction from the
// period's year-to-date rows are again those pay generation wrote: the salary line among them.
TEST_F(QmnSplitBalance, ControlLinesRebuiltFromTheYearToDateRowsAreThoseTheRunWrote)
{
    if (HasFatalFailure())
        return;
    auto lines = [&](int period) {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select 'A' || c6acode, sum(c6aamt) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6taxyear = ? "
                           "and c6period = ? and c6acode is not null and c6acode < 400 group by c6acode "
                           "union all select 'D' || c6dcode, sum(c6damt) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' "
                           "and c6taxyear = ? and c6period = ? and c6dcode is not null and c6dcode < 400 group by c6dcode"),
            {historyYear, period, historyYear, period});
        while (q.next())
            if (cents(q.value(1).toDouble()) != 0)
                out << q.value(0).toString() + QLatin1Char('=') + QString::number(q.value(1).toDouble(), 'f', 2);
        out.sort();
        return out;
    };
    for (int period : closedPeriods) {
        SCOPED_TRACE(period);
        const QStringList written = lines(period);
        ASSERT_TRUE(written.contains(QStringLiteral("A0=%1").arg(qmnHistory("t1netsal", period), 0, 'f', 2))) << written.join(' ').toStdString();
        StaffTask t;
        t.task = 7;
        t.year = historyYear;
        t.fromPeriod = period;
        t.toPeriod = period;
        dialogs->clear();
        ASSERT_EQ(runStaffTask(t), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
        EXPECT_EQ(lines(period), written);
    }
}

} // namespace
