// The local figures of an employee paid in both currencies, through the old pay run. A take-on
// company pays both currencies at the cross rate 25; its employee earns 16,000.00 and US$ 640.00.
// The old run works his PAYE on the whole pay in US$ terms, but the local gross and net it stores
// stay in the local currency: the local salary with the local lines, less the local deductions and
// the local PAYE, as pay generation stores them.
#include "splitpayruns.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class QoeOldBothCurrencies : public qvtest::SplitPayRuns<> {
protected:
    const QString who = QStringLiteral("00001");

    void SetUp() override
    {
        SplitPayRuns::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        createEmployee(who, ppt);
        setSalary(who, 16000, 640, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(cents(periodRate()), cents(25));
    }

    double mtd(const char* col) const { return money("qvmtd", "m3", who, col); }

    // The month-to-date local figures add up: the gross is the local salary with the local lines,
    // the net the gross less the local deductions, other deductions and PAYE.
    void expectLocalFiguresAddUp(const char* run)
    {
        SCOPED_TRACE(run);
        EXPECT_EQ(cents(mtd("m3netsal")), cents(16000));
        EXPECT_EQ(cents(mtd("m3gross")), cents(mtd("m3netsal") + mtd("m3earnings")));
        EXPECT_EQ(cents(mtd("m3rtgsgross")), cents(mtd("m3gross")));
        EXPECT_EQ(cents(mtd("m3net")), cents(mtd("m3gross") - mtd("m3dedns") - mtd("m3odedns") - mtd("m3paye")));
        EXPECT_GT(mtd("m3net"), 0);
        // The US$ net is the US$ side alone: the US$ salary and lines less the US$ deductions.
        EXPECT_LE(mtd("m3nstnet"), 640 + mtd("m3nstallow"));
    }
};

TEST_F(QoeOldBothCurrencies, LocalGrossAndNetStayLocal)
{
    ASSERT_TRUE(generateBy(false)) << dialogs->texts().join('\n').toStdString();
    expectLocalFiguresAddUp("pay generation");
    const double newGross = mtd("m3gross"), newSalary = mtd("m3netsal");

    ASSERT_TRUE(generateBy(true)) << dialogs->texts().join('\n').toStdString();
    expectLocalFiguresAddUp("old pay run");
    // The same local salary and gross as pay generation's.
    EXPECT_EQ(cents(mtd("m3netsal")), cents(newSalary));
    EXPECT_EQ(cents(mtd("m3gross")), cents(newGross));
    // The employee's master and the company's local totals (its one employee) hold the same figures.
    EXPECT_EQ(cents(money("qvmaster", "m1", who, "m1gross")), cents(mtd("m3gross")));
    EXPECT_EQ(cents(money("qvmaster", "m1", who, "m1netsal")), cents(16000));
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c7rtsalary, c7rtgross, c7rtnet from qvcotots where c7comp = 'ABC' and c7ppt = '999' "
                                       "order by c7taxyear desc, c7period desc"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(cents(q.value(0).toDouble()), cents(16000));
    EXPECT_EQ(cents(q.value(1).toDouble()), cents(mtd("m3gross")));
    EXPECT_EQ(cents(q.value(2).toDouble()), cents(mtd("m3net")));
}

} // namespace
