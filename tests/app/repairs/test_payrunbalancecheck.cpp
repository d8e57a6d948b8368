// The comparison of the stored balances and the staff corrections that rebuild stored figures, over
// what the pay run stored: a company made by the take-on run paying in the local currency only, in
// US$ only or in both, employees made through their own routine with a salary, a housing allowance
// and a sundry deduction, two periods paid by pay generation and closed by the pay update and a
// third generated. The three stores the pay update fills agree with no mark and no verdict, and
// each column's figures are those the history stored; a year-to-date amount put out of line by
// 1.50 is marked. A history row lost and rebuilt from its period's year-to-date rows carries the
// figures the pay update wrote.
#include "common/startup.h"
#include "repairs/balancecompare.h"
#include "repairs/repairrun.h"
#include "repairs/staffcorrections.h"
#include "support/payruncompany.h"

#include "balancecomparison.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct QrpStaff {
    const char* number;
    double salary;    // local, or US$ in a US$-only company
    double usd;       // the US$ salary beside the local one in a company paying both
    double housing;   // allowance 14 every period, 0 for none
    double sundry;    // deduction 4 every period, 0 for none
};
const QrpStaff kQrpStaff[] = {
    {"    1", 20000, 300, 1234.50, 250},
    {"    2", 12000, 150, 0, 0},
};

class PayRunBalanceCheck : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>>, protected qvtest::BalanceComparisonChecks {
protected:
    QString mode() const { return QString::fromLatin1(GetParam()); }
    bool usdOnly() const { return mode() == QLatin1String("A"); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        const QString curr = usdOnly() ? QStringLiteral("Y") : QStringLiteral("N");
        for (const QrpStaff& s : kQrpStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt);
            setSalary(number, s.salary, mode() == QLatin1String("E") ? s.usd : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            if (s.housing != 0)
                addEarning(number, 1, 14, usdOnly() ? s.housing / 25 : s.housing, 0, curr);
            if (s.sundry != 0)
                addDeduction(number, 1, 4, usdOnly() ? s.sundry / 25 : s.sundry, curr);
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        payHistory(2);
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
    // A sum over the history of the closed periods.
    double storedTran(const QString& expr)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?").arg(expr),
                   {historyYear, closedPeriods.front(), closedPeriods.back()});
    }
};

TEST_P(PayRunBalanceCheck, TheThreeStoresThePayUpdateFilledAgreeWithTheHistory)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(closedPeriods.size(), 2u);
    // The switch cleared by hand, so that the comparison is seen to set it.
    exec(QStringLiteral("update qvquest set q1flag6 = 'N' where q1comp = 'ABC' and q1seq = '0'"));
    dialogs->clear();
    const BalanceComparison r = compare();
    EXPECT_TRUE(dialogs->entries().empty()) << dialogs->texts().join('\n').toStdString();
    // PAYE agrees: the settings switch is set.
    EXPECT_EQ(scalar(QStringLiteral("select q1flag6 from qvquest where q1comp = 'ABC' and q1seq = '0'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(markedRows(r, 0), QString());
    EXPECT_EQ(markedRows(r, 1), QString());
    EXPECT_FALSE(r.diffGross[0] || r.diffGross[1] || r.diffNet[0] || r.diffNet[1]);
    EXPECT_EQ(r.verdict, BalanceVerdict::None) << verdictTexts(r.verdict).join(' ').toStdString();
    EXPECT_EQ(r.employeesIncluded, int(std::size(kQrpStaff) * closedPeriods.size()));
    EXPECT_EQ(r.employeesIncluded, int(storedTran(QStringLiteral("1"))));

    // Every figure the same in the three columns, to the cent.
    for (BalanceRow row : {BrSalary, BrAllowBen, BrGross, BrGrossBen, BrPaye, BrStdDedns, BrOthDedns, BrTotDedns, BrNet, BrBenefits, BrNetBen})
        for (BalanceColumn col : {BcByPeriod, BcControl})
            EXPECT_EQ(cents(double(r.cells[col][row])), cents(double(r.cells[BcTransactions][row])))
                << balanceRowLabel(row).toStdString() << " column " << int(col);

    // The figures are what the run paid: every employee's salary each period; the housing each
    // period and the rounding up of the net (code 99) the run stored; the sundry deduction, which
    // clears after the period it is paid in, once, and the rounding brought forward.
    const double periods = double(closedPeriods.size());
    double salary = 0, housing = 0, sundry = 0;
    for (const QrpStaff& s : kQrpStaff) {
        salary += s.salary * periods;
        housing += (usdOnly() ? s.housing / 25 : s.housing) * periods;
        sundry += usdOnly() ? s.sundry / 25 : s.sundry;
    }
    auto rounding = [&](const char* table, const char* p, const char* code) {
        return num(QStringLiteral("select coalesce(sum(%2amt), 0) from %1 where %2comp = 'ABC' and %2year = ? and %2period between ? and ? and %2%3 = 99")
                       .arg(QLatin1String(table), QLatin1String(p), QLatin1String(code)),
                   {historyYear, closedPeriods.front(), closedPeriods.back()});
    };
    if (mode() != QLatin1String("E")) {
        EXPECT_EQ(cents(double(r.cells[BcTransactions][BrSalary])), cents(salary));
        EXPECT_EQ(cents(double(r.cells[BcTransactions][BrAllowBen])), cents(housing + rounding("qvytdallow", "y1", "allow")));
        EXPECT_EQ(cents(double(r.cells[BcTransactions][BrOthDedns])), cents(sundry + rounding("qvytddedn", "y2", "dedn")));
        // The history's PAYE is the company's own currency's.
        EXPECT_GT(storedTran(QStringLiteral("t1paye")), 0) << "the salaries pay PAYE";
        EXPECT_EQ(cents(double(r.cells[BcTransactions][BrPaye])), cents(storedTran(QStringLiteral("t1paye"))));
    }
    EXPECT_EQ(cents(double(r.cells[BcByPeriod][BrPaye])),
              cents(num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2year = ? and y2period between ? and ? "
                                       "and y2dedn in (100, 111)"),
                        {historyYear, closedPeriods.front(), closedPeriods.back()})));
    // The net is the gross less every deduction.
    expectNetsAreGrossLessDeductions(r);

    // Run again: the same figures.
    const BalanceComparison again = compare();
    expectSameFigures(again, r);
}

// Two companies in one file: the run's stored rows copied by hand as company XYZ's, ten times as
// big, count in no figure of ABC's.
TEST_P(PayRunBalanceCheck, AnotherCompanysCopyOfTheStoresCountsInNoFigure)
{
    if (HasFatalFailure())
        return;
    const BalanceComparison before = compare();
    copyToSecondCompany("QVTRAN", {QStringLiteral("T1SALARY"), QStringLiteral("T1GROSS"), QStringLiteral("T1PAYE"), QStringLiteral("T1NET")}, 10);
    copyToSecondCompany("QVYTDALLOW", {QStringLiteral("Y1AMT")}, 10);
    copyToSecondCompany("QVYTDDEDN", {QStringLiteral("Y2AMT")}, 10);
    copyToSecondCompany("QVCONTROL", {QStringLiteral("C6AAMT"), QStringLiteral("C6DAMT")}, 10);
    if (HasFatalFailure())
        return;
    const BalanceComparison r = compare();
    EXPECT_EQ(r.employeesIncluded, before.employeesIncluded);
    for (int col = 0; col < BcColumnCount; ++col)
        for (int row = 0; row < BrRowCount; ++row)
            EXPECT_EQ(cents(double(r.cells[size_t(col)][size_t(row)])), cents(double(before.cells[size_t(col)][size_t(row)])))
                << balanceRowLabel(BalanceRow(row)).toStdString() << " column " << col;
    EXPECT_EQ(r.verdict, BalanceVerdict::None);
}

// One run-made year-to-date amount 1.50 more than the run stored (a change by hand: no run puts
// its own stores out of line) is marked against the history, and 0.50 is not.
TEST_P(PayRunBalanceCheck, AYearToDateAmountOutOfLineWithTheHistoryIsMarked)
{
    if (HasFatalFailure())
        return;
    struct Case {
        double more;
        const char* marks;
        BalanceVerdict verdict;
    };
    const Case cases[] = {
        {1.50, "Allowances + Benefits,Gross,Gross + Benefits,Net", BalanceVerdict::NotBalanced},
        {0.50, "", BalanceVerdict::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.more);
        exec(QStringLiteral("update qvytdallow set y1amt = y1amt + ? where y1comp = 'ABC' and y1number = '    1' and y1year = ? and y1period = ? "
                            "and y1allow = 14"),
             {c.more, historyYear, closedPeriods.front()});
        const BalanceComparison r = compare();
        EXPECT_EQ(markedRows(r, 0), QString::fromLatin1(c.marks));
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(cents(double(r.cells[BcTransactions][BrDiffGross])), c.verdict == BalanceVerdict::None ? 0 : cents(c.more));
        exec(QStringLiteral("update qvytdallow set y1amt = y1amt - ? where y1comp = 'ABC' and y1number = '    1' and y1year = ? and y1period = ? "
                            "and y1allow = 14"),
             {c.more, historyYear, closedPeriods.front()});
    }
}

INSTANTIATE_TEST_SUITE_P(CurrencyModes, PayRunBalanceCheck, ::testing::Values("N", "A", "E"));

// The staff correction rebuilds a lost history row in the local currency (its US$ columns stay
// empty): a company paying in the local currency only.
class PayRunRebuiltHistory : public PayRunBalanceCheck {};

// A history row the pay update wrote, lost (deleted by hand: no run loses one) and rebuilt by the
// staff correction from its period's year-to-date rows, carries the figures the pay update wrote.
TEST_P(PayRunRebuiltHistory, ALostHistoryRowRebuiltFromItsYearToDateRowsHasThePayUpdatesFigures)
{
    if (HasFatalFailure())
        return;
    const QString number = QStringLiteral("    1");
    const int period = closedPeriods.back();
    const QStringList fields{QStringLiteral("t1salary"), QStringLiteral("t1gross"), QStringLiteral("t1paye"),
                             QStringLiteral("t1dedns"), QStringLiteral("t1odedns"), QStringLiteral("t1net"), QStringLiteral("t1paydate"),
                             QStringLiteral("t1cost"), QStringLiteral("t1ppt")};
    auto row = [&] {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                                             .arg(fields.join(QStringLiteral(", "))),
                                         {number, historyYear, period});
        QStringList out;
        if (q.next())
            for (int i = 0; i < fields.size(); ++i)
                out << fields[i] + QLatin1Char('=') +
                           (q.value(i).typeId() == QMetaType::Double ? QString::number(q.value(i).toDouble(), 'f', 2) : q.value(i).toString().trimmed());
        return out;
    };
    const QStringList written = row();
    ASSERT_EQ(written.size(), fields.size());
    auto tranMoney = [&](const char* field) {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?").arg(QLatin1String(field)),
                   {number, historyYear, period});
    };
    const double allows = tranMoney("t1allows"), roundall = tranMoney("t1roundall");
    ASSERT_GT(roundall, 0) << "the net is rounded up: the rebuild must keep the rounding apart";
    exec(QStringLiteral("delete from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"), {number, historyYear, period});
    dm().ibquorin.commit();
    StaffTask t;
    t.task = 9;
    t.year = historyYear;
    t.fromPeriod = period;
    t.toPeriod = period;
    t.number = number;
    dialogs->clear();
    ASSERT_EQ(runStaffTask(t), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(row(), written);
    // The pay update's allowances hold the rounding up of the net; the rebuilt row keeps the
    // rounding on its own (t1roundall) and the other allowances apart, together the same.
    EXPECT_EQ(cents(tranMoney("t1roundall")), cents(roundall));
    EXPECT_EQ(cents(tranMoney("t1allows")), cents(allows - roundall));
    EXPECT_EQ(cents(tranMoney("t1gross")), cents(tranMoney("t1salary") + tranMoney("t1allows") + tranMoney("t1roundall")));
}

// The company control totals of the last period closed, put out of line (by hand: no run writes
// its own totals wrong) and rebuilt by the staff correction from the period's year-to-date rows,
// are again those the pay update wrote: each code's figures on the company-total control lines and
// the company-total row's.
TEST_P(PayRunRebuiltHistory, ControlTotalsRebuiltFromTheYearToDateRowsAreThePayUpdates)
{
    if (HasFatalFailure())
        return;
    const int period = closedPeriods.back();
    // Each code's figures on the company's control lines, by side and code.
    auto controlByCode = [&] {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select 'A' || c6acode, sum(c6aamt), sum(c6anum) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6taxyear = ? "
                           "and c6period = ? and c6acode is not null and c6acode < 400 group by c6acode "
                           "union all select 'D' || c6dcode, sum(c6damt), sum(c6dnum) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' "
                           "and c6taxyear = ? and c6period = ? and c6dcode is not null and c6dcode < 400 group by c6dcode"),
            {historyYear, period, historyYear, period});
        while (q.next())
            if (q.value(1).toDouble() != 0 || q.value(2).toInt() != 0)
                out << q.value(0).toString() + QLatin1Char('=') + QString::number(q.value(1).toDouble(), 'f', 2) + QLatin1Char('/') +
                           QString::number(q.value(2).toInt());
        out.sort();
        return out;
    };
    const QStringList totalsFields{QStringLiteral("c7salary"), QStringLiteral("c7gross"), QStringLiteral("c7net"), QStringLiteral("c7allows"),
                                   QStringLiteral("c7dedns"), QStringLiteral("c7odedns"), QStringLiteral("c7ben"), QStringLiteral("c7payeamt"),
                                   QStringLiteral("c7bfgross"), QStringLiteral("c7bfnet"), QStringLiteral("c7cfgross"), QStringLiteral("c7cfnet")};
    auto totals = [&] {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?")
                                             .arg(totalsFields.join(QStringLiteral(", "))),
                                         {historyYear, period});
        QStringList out;
        if (q.next())
            for (int i = 0; i < totalsFields.size(); ++i)
                out << totalsFields[i] + QLatin1Char('=') + QString::number(q.value(i).toDouble(), 'f', 2);
        return out;
    };
    const QStringList lines = controlByCode(), written = totals();
    ASSERT_FALSE(lines.isEmpty());
    ASSERT_EQ(written.size(), totalsFields.size());
    exec(QStringLiteral("update qvcontrol set c6aamt = c6aamt + 999 where c6comp = 'ABC' and c6ppt = '999' and c6taxyear = ? and c6period = ? "
                        "and c6acode = 0"),
         {historyYear, period});
    exec(QStringLiteral("update qvcotots set c7gross = 1, c7net = 1 where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
         {historyYear, period});
    dm().ibquorin.commit();
    ASSERT_NE(controlByCode(), lines);
    StaffTask t;
    t.task = 7;
    t.year = historyYear;
    t.fromPeriod = period;
    t.toPeriod = period;
    dialogs->clear();
    ASSERT_EQ(runStaffTask(t), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(controlByCode(), lines);
    EXPECT_EQ(totals(), written);
}

// "Correct Sundry Dedns" on the periods the pay update closed: each history row's other
// deductions are already the sum of its period's sundry rows (the clerk's deduction of the first
// period, the rounding brought forward of the second), so no figure changes.
TEST_P(PayRunRebuiltHistory, SundryDeductionsOfTheClosedPeriodsAreAlreadyTheSumsOfTheirRows)
{
    if (HasFatalFailure())
        return;
    auto odedns = [&] {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1number, t1period, t1odedns from qvtran where t1comp = 'ABC' and t1year = ? "
                                                        "order by t1number, t1period"),
                                         {historyYear});
        while (q.next())
            out << q.value(0).toString().trimmed() + QLatin1Char(':') + q.value(1).toString() + QLatin1Char(':') +
                       QString::number(q.value(2).toDouble(), 'f', 2);
        return out;
    };
    const QStringList written = odedns();
    ASSERT_EQ(written.size(), int(std::size(kQrpStaff) * closedPeriods.size()));
    ASSERT_EQ(written.front(), QStringLiteral("1:%1:250.00").arg(closedPeriods.front())) << written.join(' ').toStdString();
    for (int period : closedPeriods) {
        SCOPED_TRACE(period);
        StaffTask t;
        t.task = 10;
        t.year = historyYear;
        t.fromPeriod = period;
        t.toPeriod = period;
        dialogs->clear();
        ASSERT_EQ(runStaffTask(t), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
        EXPECT_EQ(odedns(), written);
    }
}

INSTANTIATE_TEST_SUITE_P(LocalOnly, PayRunRebuiltHistory, ::testing::Values("N"));

} // namespace
