// The company's note and coin analysis of the run (QVCASH): the company's row replaced by the
// run's coinage totals, another company's row left alone, a run without cash pay writing zeros,
// and a row that cannot be written failing the run.
#include "payrolltest.h"

#include "payroll/records/cashtotals.h"
#include "payroll/records/controlaccum.h"
#include "payroll/paygen/paygen.h"

using namespace qv;

namespace {

class CashTotalsTest : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        ctx().pptcount = 2;   // the company column is 3
        resetPayGen();
        exec("insert into qvcash (c5comp, c5z50k, c5zamt1, c5zother) values ('ABC', 9, 900, 9)");
        exec("insert into qvcash (c5comp, c5z50k, c5zamt1, c5zother) values ('XYZ', 4, 400, 1)");
        commit();
    }
    QVariantList row(const QString& comp)
    {
        commit();
        QSqlQuery q = dm().ibquorin.exec("select c5z50k, c5z20k, c5z10k, c5z5k, c5z1k, c5z5c, c5z1c, c5zamt1, c5zamt2, c5zamt3, "
                                         "c5zamt4, c5zamt5, c5zamt6, c5zamt7, c5zother from qvcash where c5comp = ?",
                                         {comp});
        QVariantList out;
        if (q.next())
            for (int i = 0; i < 15; ++i) out << q.value(i);
        return out;
    }
    int rows(const QString& comp)
    {
        commit();
        return scalar("select count(*) from qvcash where c5comp = ?", {comp}).toInt();
    }
};

TEST_F(CashTotalsTest, CompanyRowTakesTheRunsCoinageToTheCent)
{
    PayRun& r = payrun();
    // 187.60 and 100.00 paid in cash: 3 x 50 + 5 x 20 + 1 x 20 ... as the breakdown added them.
    const int counts[8] = {0, 0, 3, 6, 1, 1, 1, 0};
    const double amounts[8] = {0, 0, 150.004, 120, 10, 5, 2, 0};
    for (int d = 1; d <= 7; ++d) {
        r.pptcoincount[3][size_t(d)] = counts[d];
        r.pptcoinamt[3][size_t(d)] = amounts[d];
        r.pptcoincount[1][size_t(d)] = 99;   // a pay point's own column is not the company's
    }
    r.companycoinrem = 0.6;
    postcashtotals();
    EXPECT_TRUE(paygen().failures.isEmpty()) << paygen().failures.join(" | ").toStdString();
    const QVariantList v = row("ABC");
    ASSERT_EQ(v.size(), 15);
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(v[d - 1].toInt(), counts[d]) << "count of denomination " << d;
    EXPECT_DOUBLE_EQ(v[7].toDouble(), 0);
    EXPECT_DOUBLE_EQ(v[8].toDouble(), 150.00) << "amounts to the cent";
    EXPECT_DOUBLE_EQ(v[9].toDouble(), 120);
    EXPECT_DOUBLE_EQ(v[12].toDouble(), 2);
    EXPECT_DOUBLE_EQ(v[14].toDouble(), 0.6);
    EXPECT_EQ(rows("ABC"), 1);
    EXPECT_EQ(row("XYZ").value(0).toInt(), 4) << "another company's analysis stays";
}

TEST_F(CashTotalsTest, RunWithoutCashPayStillReplacesTheRowWithZeros)
{
    postcashtotals();
    const QVariantList v = row("ABC");
    ASSERT_EQ(v.size(), 15);
    for (const QVariant& x : v) EXPECT_EQ(x.toDouble(), 0);
    EXPECT_EQ(rows("ABC"), 1);
}

TEST_F(CashTotalsTest, RowThatCannotBeWrittenFailsTheRun)
{
    // The database refuses the new row: the failure is listed with the run's, so the run is
    // rolled back whole instead of going on without its analysis.
    exec("create exception cash_refused 'refused'");
    commit();
    exec("create trigger cash_refuse for qvcash before insert as begin exception cash_refused; end");
    commit();
    postcashtotals();
    ASSERT_EQ(paygen().failures.size(), 1);
    EXPECT_TRUE(paygen().failures.value(0).startsWith("Qvcash Posting Error ")) << paygen().failures.value(0).toStdString();
}

} // namespace
