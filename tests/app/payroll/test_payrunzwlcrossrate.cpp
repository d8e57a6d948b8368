// The interbank rates of the months of 2024 paid in ZWL: a company made by the take-on run for tax
// year 2024 (monthly), in local currency only and in both currencies (saved through Currency Flags),
// one employee made through his own routine, January to March each started through the Start of
// Pay screen at the rate of its month (5,903.39, 8,501.28 and 12,313.04 ZWL a US$) and paid by pay
// generation and closed by the pay update at it. From April, paid in ZWG, the ceiling of 4,000
// holds again at the start.
#include "common/context.h"
#include "support/payruncompany.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kQm2ZwlEmployee = QStringLiteral("    7");

class Qm2ZwlCrossRate : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("M"), 2024);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QString::fromLatin1(GetParam()));
        if (HasFatalFailure())
            return;
        createEmployee(kQm2ZwlEmployee, ppt, QStringLiteral("Tendai"));
        const bool both = QLatin1String(GetParam()) == QLatin1String("E");
        setSalary(kQm2ZwlEmployee, 2500000, both ? 100 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    static double qm2Stored(const char* sql, int period) { return num(QString::fromLatin1(sql), {period}); }
};

TEST_P(Qm2ZwlCrossRate, TheZwlMonthsRunAtTheirOwnRates)
{
    if (HasFatalFailure())
        return;
    const QStringList rates{QStringLiteral("5903.39"), QStringLiteral("8501.28"), QStringLiteral("12313.04")};
    ASSERT_EQ(ctx().c2period, 1);
    for (int i = 0; i < rates.size(); ++i) {
        SCOPED_TRACE(rates[i].toStdString());
        const int period = ctx().c2period;
        // January is the take-on's own period, started again at its rate; February and March the
        // periods the pay update moved the company to.
        startNextPeriod(rates[i]);
        if (HasFatalFailure())
            return;
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        // A period paid before ZiG came in carries on its company-total row the mark of the
        // release that paid it; this program marks every period it pays as paid with ZiG, so no
        // run of it can make this mark: it is written here by hand.
        exec(QStringLiteral("update qvcotots set c7zigused = 'N' where c7comp = 'ABC' and c7taxyear = 2024 and c7period = ?"), {period});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        const long long rate = cents(rates[i].toDouble());
        // The run paid the period at its rate, and its history keeps it.
        EXPECT_EQ(cents(qm2Stored("select c7crossrate from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = 2024 and c7period = ?",
                                  period)),
                  rate);
        EXPECT_EQ(cents(num(QStringLiteral("select t1crossrate from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?"),
                            {kQm2ZwlEmployee, period})),
                  rate);
        EXPECT_GT(cents(num(QStringLiteral("select t1net from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?"),
                            {kQm2ZwlEmployee, period})),
                  0);
    }
    ASSERT_EQ(ctx().c2period, 4);

    // April, paid in ZWG: a ZWL rate is refused at the start, nothing stored; its own rate starts it.
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    {
        auto start = std::make_unique<Tqvcodates>();
        start->show();
        QApplication::processEvents();
        ASSERT_EQ(start->editperiod(), 4);
        start->edtcrossrateEnter();
        start->edtcrossrate->setText(QStringLiteral("12313.04"));
        start->edtcrossrateExit();
        start->btnstartClick();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Your Rates should not be higher than 4000 - please amend"))) << dialogs->texts().join('\n').toStdString();
    }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    // Not started: the period stays the one the pay update closed.
    EXPECT_EQ(scalar(QStringLiteral("select p7flag88 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(ctx().c2period, 4);
    startNextPeriod(QStringLiteral("13.4823"));
}

INSTANTIATE_TEST_SUITE_P(Modes, Qm2ZwlCrossRate, ::testing::Values("N", "E"));

} // namespace
