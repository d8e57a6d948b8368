#pragma once
// A month paid in both currencies, as the two-currency payslip and totals tests start from it: a
// company made by the take-on run with Currency Flags at Both Currencies and the additional US$
// salary, four employees made by their own routine (US$ only, local only, both, both with a US$
// medical aid), the period paid by pay generation.
#include "support/payruncompany.h"

#include <gtest/gtest.h>

namespace qvtest {

class TwoCurrencyMonth : public PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag122 = 'E', p7flag68 = 'B' where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
        staff(QStringLiteral("00001"), QStringLiteral("Usdonly"), 0, 1600);
        staff(QStringLiteral("00002"), QStringLiteral("Zwgonly"), 22000, 0);
        staff(QStringLiteral("00003"), QStringLiteral("Bothpay"), 11000, 500);
        staff(QStringLiteral("00004"), QStringLiteral("Bothaid"), 11000, 1000, QStringLiteral("m1pmethod = 'C', m1paymedaid = 'A'"));
        // The US$ medical aid as Monetary Details keeps a fixed contribution.
        exec(QStringLiteral("update qvmoney set m2nstmedaide = 50, m2nstmedaidc = 50 where m2comp = 'ABC' and m2number = '00004'"));
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ASSERT_EQ(startRun(), qv::PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
    }

    void staff(const QString& number, const QString& first, double zwg, double usd,
               const QString& more = QStringLiteral("m1pmethod = 'C'"))
    {
        createEmployee(number, ppt, first);
        setSalary(number, zwg, usd, more);
    }
};

} // namespace qvtest
