// The US$ figures of an employee paid wholly in US$ add up as every currency's do: his US$ gross
// less his US$ deductions, other deductions and PAYE is his US$ net, the same pay as the company's
// own figures of a company paying in US$ only, in the month-to-date, PAYE working and money records;
// the pay update posts that PAYE, and his one net is analysed once in the payments. Over companies
// made by the take-on run, their periods paid by pay generation and closed by the pay update: a
// 2024 year whose first three months were paid in ZWL before the company paid in US$ only, and a
// 2025 year in US$ only. In the 2024 year the old pay generation, too, taxes the US$ month as a
// month of a year that mixes currencies, whatever run came before it in the session.
#include "common/context.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "payroll/oldpay/oldpaygen.h"
#include "app/paystepwiring.h"
#include "app/wholeusdpay.h"
#include "support/payruncompany.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>

using namespace qv;

namespace {

using qvtest::kWholeUsdBanda;
using qvtest::kWholeUsdMoyo;

enum class UgrYear { ZwlThenUsd2024, UsdOnly2025 };

template <class Base>
class UgrCompany : public qvtest::WholeUsdCompany<Base> {
protected:
    using P = qvtest::WholeUsdCompany<Base>;
    using P::cents;
    using P::generatePeriod;
    using P::money;
    using P::mtd;
    using P::num;
    using P::usdOnlyYear;
    using P::working;
    using P::zwlThenUsdStarted;
    static bool stopped() { return ::testing::Test::HasFatalFailure(); }

    // January to March 2024 paid in ZWL and closed, April started and paid in US$ only.
    void zwlThenUsd()
    {
        zwlThenUsdStarted();
        if (stopped())
            return;
        generatePeriod();
    }
};

class UgrUsdOnlyColumns : public UgrCompany<::testing::TestWithParam<UgrYear>> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        if (GetParam() == UgrYear::ZwlThenUsd2024)
            zwlThenUsd();
        else
            usdOnlyYear();
    }
};

// The 2024 year: January to March in ZWL, April generated in US$ only.
class UgrOldRun2024 : public UgrCompany<::testing::Test> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        zwlThenUsd();
    }
    // The old pay generation of everyone, as its screen starts it, committed; `fresh`: in a session
    // where no pay generation ran before it.
    void oldRun(bool fresh)
    {
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        installPaySteps();
        if (fresh)
            resetPayGen();
        oldpay::resetOldRun();
        oldpay::oldrun().fullrun = true;
        dialogs->clear();
        ASSERT_EQ(oldpay::startOldPayGeneration(), oldpay::Outcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

TEST_P(UgrUsdOnlyColumns, UsdFiguresAreTheWholePayAndAddUp)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ctx().p7flag122, QStringLiteral("A"));
    const int period = ctx().c2period;
    long long nets = 0;
    struct Seen {
        long long gross, paye, net;
    };
    std::vector<std::pair<QString, Seen>> seen;
    for (const QString& number : {kWholeUsdMoyo, kWholeUsdBanda}) {
        SCOPED_TRACE(number.toStdString());
        const long long gross = mtd(number, "m3gross"), net = mtd(number, "m3net"), tax = mtd(number, "m3paye");
        const long long dedns = mtd(number, "m3dedns"), odedns = mtd(number, "m3odedns");
        ASSERT_GT(tax, 0);
        ASSERT_GT(net, 0);
        // Moyo's allowance line and his deduction line are part of his pay.
        if (number == kWholeUsdMoyo) {
            EXPECT_GE(mtd(number, "m3earnings"), 15000);
            EXPECT_GE(odedns, 4000);
        }
        qvtest::expectWholeUsdPayAddsUp(number, {gross, dedns, odedns, tax, net}, ctx().c2taxyear, ctx().c2period);
        EXPECT_EQ(working(number, "p2gross"), gross);
        EXPECT_EQ(working(number, "p2net"), net);
        nets += net;
        seen.push_back({number, {gross, tax, net}});
    }
    // Paid in cash: the company's cash is the nets, counted once (not again as US$ cash).
    const auto cotots = [&](const char* column) {
        return cents(num(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?")
                             .arg(QLatin1String(column)),
                         {ctx().c2taxyear, period}));
    };
    EXPECT_EQ(cotots("c7cashamt") + cotots("c7nstcashamt"), nets);
    EXPECT_EQ(cotots("c7nstnet"), nets);

    // The pay update posts the PAYE, the gross and the net the run stored.
    payAndClosePeriod();
    if (HasFatalFailure())
        return;
    for (const auto& [number, s] : seen) {
        SCOPED_TRACE(number.toStdString());
        const auto tran = [&](const char* column) {
            return cents(num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                                 .arg(QLatin1String(column)),
                             {number, historyYear, period}));
        };
        EXPECT_EQ(tran("t1gross"), s.gross);
        EXPECT_EQ(tran("t1paye"), s.paye);
        EXPECT_EQ(tran("t1net"), s.net);
    }
}

INSTANTIATE_TEST_SUITE_P(Years, UgrUsdOnlyColumns, ::testing::Values(UgrYear::ZwlThenUsd2024, UgrYear::UsdOnly2025), [](const auto& info) {
    return info.param == UgrYear::ZwlThenUsd2024 ? std::string("ZwlThenUsd2024") : std::string("UsdOnly2025");
});

// The old pay generation takes the year as mixing currencies (ZWL months, then US$ only) whatever
// ran before it in the session: started in a session of its own it stores for each employee the
// PAYE, the net and the US$ PAYE it stores straight after a pay generation, and the month's PAYE is
// an ordinary month's tax on his US$ pay (the ZWL months' amounts taken as US$ made it many times his
// pay and his net 0): above 0, below the top band's 40 per cent (with the 3 per cent levy) of his
// gross, and the net his gross less every deduction.
TEST_F(UgrOldRun2024, FreshSessionTaxesTheUsdMonthAsAfterPayGeneration)
{
    if (HasFatalFailure())
        return;
    struct Got {
        long long gross, paye, usdpaye, net, totdedns;
    };
    const auto got = [](const QString& number) {
        return Got{mtd(number, "m3gross"), mtd(number, "m3paye"), mtd(number, "m3nstpaye"), mtd(number, "m3net"), mtd(number, "m3totdedns")};
    };
    oldRun(false);
    if (HasFatalFailure())
        return;
    const Got afterGeneration[] = {got(kWholeUsdMoyo), got(kWholeUsdBanda)};
    oldRun(true);
    if (HasFatalFailure())
        return;
    size_t i = 0;
    for (const QString& number : {kWholeUsdMoyo, kWholeUsdBanda}) {
        SCOPED_TRACE(number.toStdString());
        const Got fresh = got(number), before = afterGeneration[i++];
        EXPECT_EQ(fresh.paye, before.paye);
        EXPECT_EQ(fresh.usdpaye, before.usdpaye);
        EXPECT_EQ(fresh.net, before.net);
        EXPECT_GE(fresh.gross, 100000);
        EXPECT_GT(fresh.paye, 0);
        EXPECT_LT(fresh.paye, fresh.gross * 40 * 103 / 10000);
        EXPECT_GT(fresh.net, 0);
        EXPECT_EQ(fresh.gross - fresh.totdedns, fresh.net);
    }
}

} // namespace
