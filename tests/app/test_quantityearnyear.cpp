// An earnings line stored by its quantity alone (the allowance generation gives an overtime code
// its hours and no amount) keeps amount 0 through pay generation, which values it into its local
// amount. The pay update carries that value into the year's totals of the code, as the sum of the
// code's year-to-date lines, and the reversal of the period takes it out again.
#include "input/adgen.h"
#include "periods/payupdate.h"
#include "periods/reversal.h"
#include "support/payruncompany.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class QuantityEarnYear : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
    }
    static double codeSum(const char* sql, const QVariantList& binds)
    {
        return num(QString::fromLatin1(sql), binds);
    }
};

TEST_F(QuantityEarnYear, AQuantityLineReachesTheYearTotalsOfItsCode)
{
    if (HasFatalFailure())
        return;
    // One currency, as the company parameters screen keeps it.
    exec(QStringLiteral("update qvparam set p7flag122 = 'N' where p7comp = 'ABC'"));
    createEmployee(QStringLiteral("00001"), ppt);
    setSalary(QStringLiteral("00001"), 22000, 0, QStringLiteral("m1pmethod = 'C'"));
    ASSERT_EQ(scalar(QStringLiteral("select a1type from qvallow where a1comp = 'ABC' and a1allow = 1")).toString().trimmed(),
              QStringLiteral("O"))
        << "the take-on's code 1 is overtime";
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());

    // Ten hours of overtime for everyone, by the allowance generation.
    AdgenRequest gen;
    gen.option = 1;
    gen.code = 1;
    gen.amount = 10;
    const AdgenOutcome out = runAdgen(gen);
    ASSERT_TRUE(out.ran) << out.failure.toStdString() << dialogs->texts().join('|').toStdString();
    const QString line = QStringLiteral("select coalesce(sum(%1), 0) from qvearn where e2comp = 'ABC' and e2number = '00001' and e2allow = 1");
    ASSERT_EQ(cents(num(line.arg(QStringLiteral("e2qty")))), 1000);
    ASSERT_EQ(cents(num(line.arg(QStringLiteral("e2amt")))), 0) << "the generation stores the hours only";

    const int year = ctx().c2taxyear, period = ctx().c2period;
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    // The run valued the hours into the line's local amount and left its amount as stored.
    const double valued = num(line.arg(QStringLiteral("e2rtgsamt")));
    ASSERT_GT(valued, 0);
    EXPECT_EQ(cents(num(line.arg(QStringLiteral("e2amt")))), 0);

    update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());

    const QVariantList lineKey{year, period};
    const double ytdLines = codeSum("select coalesce(sum(y1rtgsamt), 0) from qvytdallow where y1comp = 'ABC' and y1number = '00001' "
                                    "and y1year = ? and y1period = ? and y1allow = 1",
                                    lineKey);
    ASSERT_EQ(cents(ytdLines), cents(valued)) << "the year-to-date line holds the valued local amount";
    const QString yearTotal = QStringLiteral("select coalesce(sum(%1), 0) from qvytdearn where y7comp = 'ABC' and y7number = '00001' "
                                             "and y7year = ? and y7allow = 1");
    EXPECT_EQ(cents(num(yearTotal.arg(QStringLiteral("y7rtgsamt")), {year})), cents(ytdLines));
    EXPECT_EQ(cents(num(yearTotal.arg(QStringLiteral("y7qty")), {year})), 1000);
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(y6rtgsamt), 0) from qvytdcallow where y6comp = 'ABC' and y6year = ? "
                                       "and y6allow = 1"),
                        {year})),
              cents(ytdLines));

    // The reversal of the period takes the code's year totals back to nothing.
    reversal::ReversalChoice choice;
    choice.year = year;
    choice.periodText = QString::number(period);
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    ASSERT_EQ(reversal::startReversal(choice), reversal::ReversalOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(cents(num(yearTotal.arg(QStringLiteral("y7rtgsamt")), {year})), 0);
    EXPECT_EQ(cents(num(yearTotal.arg(QStringLiteral("y7qty")), {year})), 0);
}

} // namespace
