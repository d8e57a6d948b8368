// The US$ net rounded up in one month comes back off the next: a company made by the take-on run
// paying both currencies (or a percentage of the gross in US$), its US$ nets rounded up to 5.00 as
// System Settings save it, an employee made by his own routine, two months paid by pay generation
// or by the old pay run, the first closed by the pay update. The second month's US$ net is its US$
// gross less its US$ deductions, its US$ PAYE and the rounding carried, which its total deductions
// show and the US$ bank transfer pays.
#include "app/splitpayruns.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace qv;

namespace {

struct CarriedCase {
    bool oldRun;
    const char* mode;   // "E" both currencies, "C" a percentage of the gross in US$
};

class UsdRoundCarried : public qvtest::SplitPayRuns<::testing::TestWithParam<CarriedCase>> {};

TEST_P(UsdRoundCarried, TheNextMonthsUsdNetTakesTheRoundingBack)
{
    const CarriedCase k = GetParam();
    takeOnCompany();
    if (HasFatalFailure())
        return;
    if (QLatin1String(k.mode) == QLatin1String("C"))
        percentOfGross(QStringLiteral("40"));
    else
        setCurrencyMode(QStringLiteral("E"));
    if (HasFatalFailure())
        return;
    roundingAmounts(0, 5);
    if (HasFatalFailure())
        return;
    const QString number = QStringLiteral("00001");
    createEmployee(number, ppt, QStringLiteral("Bothpay"));
    const int bank = scalar(QStringLiteral("select min(b1bank) from qvbranch where b1comp = 'ABC'")).toInt();
    const int branch = scalar(QStringLiteral("select min(b1branch) from qvbranch where b1comp = 'ABC' and b1bank = ?"), {bank}).toInt();
    const bool both = QLatin1String(k.mode) == QLatin1String("E");
    setSalary(number, both ? 11000 : 1003, both ? 503.33 : 0,
              QStringLiteral("m1pmethod = 'B', m1nstpmethod = 'B', m1acnt = '1001', m1nstacnt = '2001', "
                             "m1bank = %1, m1branch = %2, m1nstbank = %1, m1nstbranch = %2")
                  .arg(bank)
                  .arg(branch));

    ASSERT_TRUE(generateBy(k.oldRun)) << dialogs->texts().join('\n').toStdString();
    const double rounded = money("qvmtd", "m3", number, "m3uroundall");
    ASSERT_GT(cents(rounded), 0) << "the first month's US$ net " << money("qvmtd", "m3", number, "m3nstnet") << " is rounded up";
    ASSERT_EQ(cents(money("qvmtd", "m3", number, "m3nstnet")) % 500, 0);
    closeMonth();
    if (HasFatalFailure())
        return;
    startNextPeriod();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(cents(money("qvmoney", "m2", number, "m2uroundbf")), cents(rounded));
    ASSERT_TRUE(generateBy(k.oldRun)) << dialogs->texts().join('\n').toStdString();

    auto mtd = [&](const char* f) { return money("qvmtd", "m3", number, f); };
    EXPECT_EQ(cents(mtd("m3uroundbf")), cents(rounded));
    // The US$ gross, the US$ salary among it, holds this month's own rounding up, if any.
    const double gross = mtd("m3nstgr");
    const double net = mtd("m3nstnet");
    EXPECT_EQ(cents(net), cents(gross) - cents(mtd("m3nstdedns")) - cents(mtd("m3nstpaye")) - cents(rounded))
        << "US$ net " << net << ", gross " << gross << ", deductions " << mtd("m3nstdedns") << ", PAYE " << mtd("m3nstpaye")
        << ", rounding carried " << rounded;
    EXPECT_EQ(cents(mtd("m3nsttotdedns")), cents(mtd("m3nstdedns")) + cents(mtd("m3nstpaye")) + cents(rounded));
    EXPECT_EQ(cents(gross - mtd("m3nsttotdedns")), cents(net));
    EXPECT_EQ(cents(net) % 500, 0) << net;
    // What the bank is told to pay him in US$.
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(b7net), 0) from qvbtransfer where b7comp = 'ABC' and b7number = ? and b7nst = 'Y'"),
                        {number})),
              cents(net));
}

INSTANTIATE_TEST_SUITE_P(RunsAndModes, UsdRoundCarried,
                         ::testing::Values(CarriedCase{false, "E"}, CarriedCase{true, "E"}, CarriedCase{false, "C"}, CarriedCase{true, "C"}),
                         [](const ::testing::TestParamInfo<CarriedCase>& p) {
                             return std::string(p.param.oldRun ? "OldPayRun" : "PayGeneration") + (p.param.mode[0] == 'E' ? "BothCurrencies" : "PercentOfGross");
                         });

} // namespace
