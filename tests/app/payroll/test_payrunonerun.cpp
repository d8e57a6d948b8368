// The pay generation of one employee (Monetary Details' calculation, or the one-employee run)
// works his pay out as the full run started from the Pay Generation screen does: the run takes
// its switches from the company itself, not from what the screen set before it started. Over
// companies made by the take-on run, their periods paid and closed by the runs.
#include "common/context.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "payroll/paygen/oneemployeepay.h"
#include "payroll/paygen/paygen.h"
#include "screens/payroll/qvpaygenscr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

const QString kOnePaid = QStringLiteral("    7");
const QString kOneOther = QStringLiteral("    8");

// The employee's period figures as the run stored them in QVMTD, in both currencies.
struct OnePay {
    long long gross = 0, paye = 0, net = 0, usdgross = 0, usdpaye = 0, usdnet = 0;
    bool operator==(const OnePay&) const = default;
};

std::ostream& operator<<(std::ostream& os, const OnePay& p)
{
    return os << "gross " << p.gross << " PAYE " << p.paye << " net " << p.net << " | US$ gross " << p.usdgross << " PAYE "
              << p.usdpaye << " net " << p.usdnet;
}

enum class OneCase { ZwlThenUsd2024, TwoCurrencies2025 };

class OneRunSameAsFull : public qvtest::PayRunCompany<::testing::TestWithParam<OneCase>> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        if (GetParam() == OneCase::ZwlThenUsd2024)
            zwlThenUsd();
        else
            twoCurrencies();
    }

    // 2024: period 1 paid in ZWL and closed by the runs, then US$ only from period 2.
    void zwlThenUsd()
    {
        zwlCompany2024(
            [&] {
                createEmployee(kOnePaid, ppt);
                createEmployee(kOneOther, ppt);
            },
            [&](double factor) {
                setSalary(kOnePaid, 1000 * factor, 0, QStringLiteral("m1pmethod = 'C'"));
                setSalary(kOneOther, 1500 * factor, 0, QStringLiteral("m1pmethod = 'C'"));
            },
            1, 0);
        if (HasFatalFailure())
            return;
        // The ZWL cross rate of January 2024, by hand: this program refuses a rate above 4000, so
        // none of its runs stores a rate of ZWL.
        exec(QStringLiteral("update qvcodates set c3crossrate = 5903.39 where c3comp = 'ABC' and c3year = 2024 and c3period = ?"),
             {closedPeriods.front()});
        startNextPeriod();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("A"));
        if (HasFatalFailure())
            return;
        setSalary(kOnePaid, 1000, 0, QStringLiteral("m1pmethod = 'C'"));
        setSalary(kOneOther, 1500, 0, QStringLiteral("m1pmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // 2025: both currencies, a ZWG and a US$ salary, period 1 paid and closed, period 2 started.
    void twoCurrencies()
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        createEmployee(kOnePaid, ppt);
        createEmployee(kOneOther, ppt);
        setSalary(kOnePaid, 20000, 600, QStringLiteral("m1pmethod = 'C'"));
        setSalary(kOneOther, 12000, 900, QStringLiteral("m1pmethod = 'C'"));
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        startNextPeriod();
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    static OnePay stored(const QString& number)
    {
        const auto c = [&](const char* column) { return cents(money("qvmtd", "m3", number, column)); };
        return {c("m3gross"), c("m3paye"), c("m3net"), c("m3nstgr"), c("m3nstpaye"), c("m3nstnet")};
    }

    // The full run from the Pay Generation screen's run button, committed as the menu commits it.
    void fullRunFromScreen()
    {
        resetPayGen();
        dialogs->clear();
        {
            auto s = std::make_unique<Tqvpaygen>();
            s->show();
            QApplication::processEvents();
            s->btngen->click();
            QApplication::processEvents();
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

// In a session that has not opened the Pay Generation screen, Monetary Details' calculation for
// one employee stores the figures that the screen's full run then stores for him; the run of him
// alone (the pay-run menu's one-employee run) stores them too.
TEST_P(OneRunSameAsFull, OneEmployeeRunStoresTheFullRunsFigures)
{
    if (HasFatalFailure())
        return;
    resetPayGen();
    dialogs->clear();
    ASSERT_EQ(runOneEmployeePay(kOnePaid, OneEmployeeRun::NetPay), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    ASSERT_TRUE(a003startup());
    const OnePay one = stored(kOnePaid);
    ASSERT_GT(one.gross + one.usdgross, 0) << one;

    fullRunFromScreen();
    if (HasFatalFailure())
        return;
    const OnePay full = stored(kOnePaid);
    ASSERT_GT(full.gross + full.usdgross, 0) << full;
    EXPECT_GT(full.paye + full.usdpaye, 0) << full;
    EXPECT_EQ(one, full);

    // The period's tax is spread over the pays left of the year from February: eleven monthly pays,
    // counted by the employee's own tax currency (US$ or ZWG), not that of the ZWL period before.
    EXPECT_EQ(scalar(QStringLiteral("select p2pdaysleft from qvpaye where p2comp = 'ABC' and p2number = ? and p2taxyear = ? and p2period = ?"),
                     {kOnePaid, ctx().c2taxyear, ctx().c2period})
                  .toInt(),
              11);

    // Again alone, after the screen's run: the figures stay as the full run stored them.
    ASSERT_EQ(startRun(kOnePaid), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    EXPECT_EQ(stored(kOnePaid), full);
}

// The first full run of the period, started straight after Start of Pay, stores what a second
// run of it stores: nothing of a run before (the tax currency its last employee was taxed in)
// reaches the first employee's working.
TEST_P(OneRunSameAsFull, FirstRunOfThePeriodStoresWhatARerunStores)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const OnePay first = stored(kOnePaid), firstOther = stored(kOneOther);
    ASSERT_GT(first.paye + first.usdpaye, 0) << first;
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    EXPECT_EQ(stored(kOnePaid), first);
    EXPECT_EQ(stored(kOneOther), firstOther);
}

INSTANTIATE_TEST_SUITE_P(Currencies, OneRunSameAsFull, ::testing::Values(OneCase::ZwlThenUsd2024, OneCase::TwoCurrencies2025),
                         [](const auto& info) {
                             return info.param == OneCase::ZwlThenUsd2024 ? std::string("ZwlThenUsd2024") : std::string("TwoCurrencies2025");
                         });

} // namespace
