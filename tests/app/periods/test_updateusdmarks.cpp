// The currency marks of the deduction history the pay update writes, in a month paid in both
// currencies: a company made by the take-on run and switched to Both Currencies through the
// Currency Flags routine, three employees made by their own routine (US$ only, local only, both),
// the period paid by pay generation and closed by the pay update. The US$ PAYE (111) is US$ money
// in every row the update writes of it, and the reversal of the period takes it out the same way.
#include "periods/reversal.h"
#include "support/payruncompany.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class UpdateUsdMarks : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("00001"), ppt, QStringLiteral("Usdonly"));
        setSalary(QStringLiteral("00001"), 0, 1600, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(QStringLiteral("00002"), ppt, QStringLiteral("Zwgonly"));
        setSalary(QStringLiteral("00002"), 22000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(QStringLiteral("00003"), ppt, QStringLiteral("Bothpay"));
        setSalary(QStringLiteral("00003"), 11000, 900, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        year = ctx().c2taxyear;
        period = ctx().c2period;
        payAndClosePeriod();
    }

    // The employee's history rows of the closed period of one deduction code.
    double ytd(const char* what, const QString& number, int code) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = ? and "
                                  "y2period = ? and y2dedn = ?")
                       .arg(QLatin1String(what)),
                   {number, year, period, code});
    }
    QString mark(const QString& number, int code) const
    {
        return scalar(QStringLiteral("select max(y2money) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = ? and "
                                     "y2period = ? and y2dedn = ?"),
                      {number, year, period, code})
            .toString()
            .trimmed();
    }
    double yearLess(const char* what, const QString& number, int code) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvytdless where y8comp = 'ABC' and y8number = ? and y8year = ? and "
                                  "y8dedn = ?")
                       .arg(QLatin1String(what)),
                   {number, year, code});
    }
    double companyYear(const char* what, int code) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvytdcdedn where y7comp = 'ABC' and y7year = ? and y7dedn = ?")
                       .arg(QLatin1String(what)),
                   {year, code});
    }
    double history(const char* what, const QString& number) const
    {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                       .arg(QLatin1String(what)),
                   {number, year, period});
    }

    int year = 0, period = 0;
};

// Each employee's US$ PAYE line carries the US$ mark and its US$ amount, his year total of the
// code its US$ part, and the company's year total of the code is US$ throughout; his local PAYE
// (100) stays local.
TEST_F(UpdateUsdMarks, TheUsdPayeIsStoredAsUsdMoney)
{
    struct Case {
        const char* number;
        bool usdPaye, localPaye;
    };
    double usdTotal = 0;
    for (const Case& k : {Case{"00001", true, false}, Case{"00002", false, true}, Case{"00003", true, true}}) {
        const QString n = QString::fromLatin1(k.number);
        const double usd = history("t1nstpaye", n), local = history("t1rtpaye", n);
        ASSERT_EQ(usd != 0, k.usdPaye) << k.number << " US$ PAYE " << usd;
        ASSERT_EQ(local != 0, k.localPaye) << k.number << " local PAYE " << local;
        usdTotal += usd;
        EXPECT_EQ(cents(ytd("y2amt", n, 111)), cents(usd)) << k.number;
        if (k.usdPaye) {
            EXPECT_EQ(mark(n, 111), QStringLiteral("Y")) << k.number;
            EXPECT_EQ(cents(ytd("y2ntsamt", n, 111)), cents(usd)) << k.number;
            EXPECT_EQ(cents(yearLess("y8amt", n, 111)), cents(usd)) << k.number;
            EXPECT_EQ(cents(yearLess("y8ntsamt", n, 111)), cents(usd)) << k.number;
        }
        EXPECT_EQ(cents(ytd("y2amt", n, 100)), cents(local)) << k.number;
        if (k.localPaye) {
            EXPECT_NE(mark(n, 100), QStringLiteral("Y")) << k.number;
            EXPECT_EQ(cents(ytd("y2ntsamt", n, 100)), 0) << k.number;
            EXPECT_EQ(cents(yearLess("y8ntsamt", n, 100)), 0) << k.number;
        }
    }
    ASSERT_NE(cents(usdTotal), 0);
    EXPECT_EQ(cents(companyYear("y7amt", 111)), cents(usdTotal));
    EXPECT_EQ(cents(companyYear("y7ntsamt", 111)), cents(usdTotal));
    EXPECT_EQ(cents(companyYear("y7ntsamt", 100)), 0);

    // The reversal of the period takes the US$ parts back out with the amounts.
    reversal::ReversalChoice choice;
    choice.year = year;
    choice.periodText = QString::number(period);
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    ASSERT_EQ(reversal::startReversal(choice), reversal::ReversalOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    for (const char* number : {"00001", "00003"}) {
        EXPECT_EQ(cents(yearLess("y8amt", QString::fromLatin1(number), 111)), 0) << number;
        EXPECT_EQ(cents(yearLess("y8ntsamt", QString::fromLatin1(number), 111)), 0) << number;
    }
    EXPECT_EQ(cents(companyYear("y7amt", 111)), 0);
    EXPECT_EQ(cents(companyYear("y7ntsamt", 111)), 0);
}

} // namespace
