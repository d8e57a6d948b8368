// The derived-value repairs over what the pay run stored: a company made by the take-on run paying
// in both currencies with a US$ salary beside the local one, employees made through their own
// routine, two periods paid by pay generation and closed by the pay update and a third generated.
// "Correct the Missing Code 100" writes no second US$ salary into a period whose allowance-100 row
// the pay update wrote, and writes a lost one again from the history's US$ salary, once;
// "Setup Tax Indicator" takes each employee's fixed tax amounts from the PAYE the generated period
// holds.
#include "common/startup.h"
#include "repairs/derivedvalues.h"
#include "repairs/repairrun.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct QrpDerivedStaff {
    const char* number;
    double zwg, usd;
};
const QrpDerivedStaff kQrpDerivedStaff[] = {{"    1", 20000, 300}, {"   12", 12000, 150}};

class PayRunDerivedValues : public qvtest::PayRunCompany<> {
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
        for (const QrpDerivedStaff& s : kQrpDerivedStaff) {
            createEmployee(QString::fromLatin1(s.number), ppt);
            setSalary(QString::fromLatin1(s.number), s.zwg, s.usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        ctx().viewyear = historyYear;
    }
    // An employee's allowance-100 amounts of a period, and their count.
    double usdSalaryRows(const QString& number, int period, int* count = nullptr)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select count(*), coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? "
                                                        "and y1year = ? and y1period = ? and y1allow = 100"),
                                         {number, historyYear, period});
        EXPECT_TRUE(q.next());
        if (count)
            *count = q.value(0).toInt();
        return q.value(1).toDouble();
    }
    double historyUsdSalary(const QString& number, int period)
    {
        return num(QStringLiteral("select t1nstsalary from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                   {number, historyYear, period});
    }
    // Every employee's allowance-100 rows of every closed period are his US$ salary of the
    // period, once.
    void expectOneUsdSalaryEach()
    {
        for (const QrpDerivedStaff& s : kQrpDerivedStaff)
            for (int period : closedPeriods) {
                const QString number = QString::fromLatin1(s.number);
                int count = 0;
                const double amt = usdSalaryRows(number, period, &count);
                EXPECT_EQ(count, 1) << s.number << " period " << period;
                EXPECT_EQ(cents(amt), cents(s.usd)) << s.number << " period " << period;
                EXPECT_EQ(cents(historyUsdSalary(number, period)), cents(s.usd)) << s.number << " period " << period;
            }
    }
    RepairOutcome qrpCreateAllow100(DerivedResult* r)
    {
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        return createallow100(closedPeriods.front(), closedPeriods.back(), r);
    }
};

TEST_F(PayRunDerivedValues, APeriodWhoseUsdSalaryRowThePayUpdateWroteGetsNoSecond)
{
    if (HasFatalFailure())
        return;
    expectOneUsdSalaryEach();
    if (HasFailure())
        return;
    DerivedResult r;
    ASSERT_EQ(qrpCreateAllow100(&r), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(r.written, 0);
    EXPECT_TRUE(r.passedOver.isEmpty());
    expectOneUsdSalaryEach();
}

// The pay update's allowance-100 row of employee 1 in the first period lost (deleted by hand: no
// run loses one): written again from his history's US$ salary with his own cost centre and pay
// point, and only that one; run twice, no second.
TEST_F(PayRunDerivedValues, ALostUsdSalaryRowIsWrittenAgainOnce)
{
    if (HasFatalFailure())
        return;
    const QString number = QString::fromLatin1(kQrpDerivedStaff[0].number);
    const int period = closedPeriods.front();
    exec(QStringLiteral("delete from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? and y1period = ? and y1allow = 100"),
         {number, historyYear, period});
    dm().ibquorin.commit();
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        DerivedResult r;
        ASSERT_EQ(qrpCreateAllow100(&r), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
        EXPECT_EQ(r.written, pass == 1 ? 1 : 0);
        expectOneUsdSalaryEach();
    }
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y1nstamt, y1rtgsamt, y1money, y1cost, y1ppt from qvytdallow where y1comp = 'ABC' and y1number = ? "
                                                    "and y1year = ? and y1period = ? and y1allow = 100"),
                                     {number, historyYear, period});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(cents(q.value(0).toDouble()), cents(kQrpDerivedStaff[0].usd));
    EXPECT_EQ(cents(q.value(1).toDouble()), 0);
    EXPECT_EQ(q.value(2).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(q.value(3).toString(), cost);
    EXPECT_EQ(q.value(4).toString(), ppt);
}

TEST_F(PayRunDerivedValues, TheTaxIndicatorTakesThePayeOfTheGeneratedPeriod)
{
    if (HasFatalFailure())
        return;
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    DerivedResult r;
    ASSERT_EQ(settaxindicator(&r), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
    EXPECT_TRUE(r.passedOver.isEmpty()) << r.passedOver.join(',').toStdString();
    for (const QrpDerivedStaff& s : kQrpDerivedStaff) {
        const QString number = QString::fromLatin1(s.number);
        SCOPED_TRACE(s.number);
        const double paye = money("qvmtd", "m3", number, "m3paye"), usdPaye = money("qvmtd", "m3", number, "m3nstpaye");
        EXPECT_GT(paye, 0) << "the generated period's PAYE";
        EXPECT_GT(usdPaye, 0) << "the generated period's US$ PAYE";
        EXPECT_EQ(text("qvmaster", "m1", number, "m1taxind") + text("qvmaster", "m1", number, "m1nsttaxind"), QStringLiteral("DD"));
        EXPECT_EQ(cents(money("qvmoney", "m2", number, "m2taxamt")), cents(paye));
        EXPECT_EQ(cents(money("qvmoney", "m2", number, "m2nsttaxamt")), cents(usdPaye));
    }
}

} // namespace
