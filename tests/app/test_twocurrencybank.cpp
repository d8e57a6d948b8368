// The transfer counts the Bank Transfer Disc item checks, in a month paid in both currencies: a
// company made by the take-on run with Currency Flags at Both Currencies, two employees paid into
// ZWG accounts and two paid in US$ into US$ accounts, the period paid by pay generation. The counts
// are those of the current period whatever year and period an earlier screen left in view.
#include "common/cototals.h"
#include "support/payruncompany.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class TwoCurrencyBank : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag122 = 'E', p7flag68 = 'B' where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
        // A bank and branch of the take-on's own list.
        const int bank = scalar(QStringLiteral("select min(b1bank) from qvbranch where b1comp = 'ABC'")).toInt();
        const int branch = scalar(QStringLiteral("select min(b1branch) from qvbranch where b1comp = 'ABC' and b1bank = ?"), {bank}).toInt();
        int i = 0;
        for (const char* n : {"00001", "00002", "00003", "00004"}) {
            const QString number = QString::fromLatin1(n);
            createEmployee(number, ppt);
            const bool usd = i >= 2;
            setSalary(number, usd ? 0 : 20000 + 1000 * i, usd ? 800 + 100 * i : 0,
                      QStringLiteral("m1pmethod = '%1', m1nstpmethod = '%2', m1bank = %3, m1branch = %4, m1acnt = '10%5', m1nstbank = %3, "
                                     "m1nstbranch = %4, m1nstacnt = '20%5'")
                          .arg(usd ? "C" : "B", usd ? "B" : "C").arg(bank).arg(branch).arg(number));
            ++i;
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

// The viewed year and period as the report screens leave them (a year-to-date report of the year
// before, a period report of a later period): set in the context as those screens set it.
TEST_F(TwoCurrencyBank, TheDiscCountsAreThoseOfTheCurrentPeriod)
{
    const int year = ctx().c2taxyear, period = ctx().c2period;
    const int stored = int(num(QStringLiteral("select c7bank from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                               {year, period}));
    ASSERT_EQ(stored, 2) << "two ZWG transfers in the run's own totals";
    struct Case {
        const char* name;
        int viewyear, viewperiod;
    };
    for (const Case& k : {Case{"as loaded", year, period}, Case{"the year before", year - 1, period}, Case{"a later period", year, period + 4},
                          Case{"nothing viewed", 0, 0}}) {
        ctx().viewyear = k.viewyear;
        ctx().viewperiod = k.viewperiod;
        a310anytransfers();
        EXPECT_EQ(ctx().foundflag, QStringLiteral("Y")) << k.name;
        EXPECT_EQ(ctx().c7bank, stored) << k.name;
        EXPECT_EQ(ctx().viewyear, year) << k.name;
        EXPECT_EQ(ctx().viewperiod, period) << k.name;
    }
}

} // namespace
