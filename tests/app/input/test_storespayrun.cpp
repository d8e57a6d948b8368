// Stores through the pay: an item priced and an employee's usage saved by the stores saves, then
// the whole pay run with the program's own steps. With the stores switch on, the run deducts the
// stores total (2.5 at 3.333 = 8.33 and a sundry amount of 10.00: 18.33) as deduction code 20 and
// records it in the month-to-date row; with it off, the usage does not reach the pay.
#include "support/payruncompany.h"

#include "input/storesusage.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class StoresPayRun : public qvtest::PayRunCompany<> {
protected:
    const QString kEmp = QStringLiteral("00001");

    PayGenOutcome run()
    {
        const PayGenOutcome out = startRun();
        dm().ibquorin.commit();
        return out;
    }
    // The amount of deduction code 20 on the employee's payslip, in cents.
    long long stores20()
    {
        long long sum = 0;
        for (int line = 1; line <= 15; ++line)
            if (field("QVPAYDEDN", "P4", kEmp, QStringLiteral("P4DED%1").arg(line).toLatin1().constData()).toInt() == 20)
                sum += cents(money("QVPAYDEDN", "P4", kEmp, QStringLiteral("P4AMT%1").arg(line).toLatin1().constData()));
        return sum;
    }
    void stores(const char* flag)
    {
        exec(QStringLiteral("update qvparam set p7flag102 = ? where p7comp = 'ABC'"), {QString::fromLatin1(flag)});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

TEST_F(StoresPayRun, TheStoresTotalIsDeductedOnlyWhileTheStoresAreKeptThroughThePay)
{
    takeOnCompany();
    if (HasFatalFailure()) return;
    createEmployee(kEmp, ppt);
    setSalary(kEmp, 30000, 0, QStringLiteral("m1pmethod = 'C'"));
    dm().ibquorin.commit();
    stores("N");
    if (HasFatalFailure()) return;
    ctx().accesslevel = QStringLiteral("Y");
    ASSERT_EQ(prepareStoresItems(), 30);
    ASSERT_EQ(saveStoresItem({1, QStringLiteral("Mealie Meal"), QString(), 2, 3.333}), QString());
    std::array<double, 51> usage{};
    usage[1] = 2.5;
    usage[30] = 10;
    ASSERT_EQ(saveStoresUsage(kEmp, usage, true), QString());
    EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));

    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    const double netWithout = money("QVMASTER", "M1", kEmp, "M1NET");
    EXPECT_EQ(stores20(), 0);
    EXPECT_EQ(cents(money("QVMTD", "M3", kEmp, "M3STORESVALUE")), 0) << "stores off: not read by the run";

    stores("Y");
    if (HasFatalFailure()) return;
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(cents(money("QVMTD", "M3", kEmp, "M3STORESVALUE")), 1833);
    EXPECT_EQ(stores20(), 1833) << "deduction code 20 on the payslip";
    EXPECT_LT(money("QVMASTER", "M1", kEmp, "M1NET"), netWithout - 18) << "the stores come off the net pay";
}

} // namespace
