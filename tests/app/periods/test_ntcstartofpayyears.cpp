// Start of Pay by the age of the company's tax year: a company made by the take-on run, its first
// period paid by pay generation and closed by the pay update. For a tax year three or more years
// before today's the screen offers no start, so the period stays closed and pay generation asks
// for Start of Pay; two years back the clerk starts the next period and generates it.
#include "payroll/paygen/runchecks.h"
#include "screens/periods/qvcodatesscr.h"
#include "platform/clock.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QDate>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

struct NtcYearCase {
    int yearsBack;
    bool starts;
};

class NtcStartOfPayYears : public qvtest::PayRunCompany<::testing::TestWithParam<NtcYearCase>> {};

TEST_P(NtcStartOfPayYears, StartOfPayOffersAStartOnlyForARecentYear)
{
    const NtcYearCase k = GetParam();
    const int year = qv::today().year() - k.yearsBack;
    takeOnCompany(QStringLiteral("M"), year);
    ASSERT_FALSE(HasFatalFailure());
    createEmployee(QStringLiteral("    1"), ppt);
    setSalary(QStringLiteral("    1"), 1000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    payAndClosePeriod();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ctx().c2period, 2);
    if (k.starts) {
        startNextPeriod();
        ASSERT_FALSE(HasFatalFailure());
        generatePeriod();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC'")).toInt(), 1);
        return;
    }
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    {
        auto start = std::make_unique<Tqvcodates>();
        start->show();
        QApplication::processEvents();
        EXPECT_EQ(start->editperiod(), 2);
        EXPECT_FALSE(startOfPayOffersStart(*start));
        // Save on the screen starts nothing either.
        start->btnstartClick();
    }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    EXPECT_EQ(scalar(QStringLiteral("select p7flag88 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(startRun(), PayGenOutcome::Refused);
    EXPECT_TRUE(dialogs->texts().contains(kRunStartOfPay)) << dialogs->texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Years, NtcStartOfPayYears, ::testing::Values(NtcYearCase{3, false}, NtcYearCase{2, true}));

} // namespace
