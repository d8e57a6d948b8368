// The loan interest run: the percentage's checks, the run over current staff only, one loan code,
// the typed rate for this run only, the pay marked for generating again, the period's generated
// transactions replaced and the others counted, a failure part way that keeps nothing, and the
// other company untouched.
#include "input/loaninterest.h"

#include "loantest.h"
#include "platform/dialogs.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class LoanInterest : public loantest::LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        addStaff(QStringLiteral("00001"));
        addStaff(QStringLiteral("00002"));
        addStaff(QStringLiteral("00003"), QStringLiteral("ABC"), QStringLiteral("Y"), QStringLiteral("Y"));   // absent
        addStaff(QStringLiteral("00001"), QStringLiteral("XYZ"));
        addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 1100, 100);
        addLoan(QStringLiteral("00001"), QStringLiteral("      2"), QStringLiteral("502"), 500, 50);   // no interest
        addLoan(QStringLiteral("00002"), QStringLiteral("      1"), QStringLiteral("501"), 2100, 100);
        addLoan(QStringLiteral("00003"), QStringLiteral("      1"), QStringLiteral("501"), 1100, 100);
        addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 1100, 100, QStringLiteral("XYZ"));
        commit();
        ctx().accesslevel = QStringLiteral("Y");
    }
    QStringList everything() { return loanRows() + tranRows() + loanRows(QStringLiteral("XYZ")) + tranRows(QStringLiteral("XYZ")); }
};

TEST_F(LoanInterest, PercentageChecks)
{
    const struct {
        double pcent;
        const char* refusal;
    } cases[] = {{-0.01, "Invalid Percentage"}, {0, ""}, {100, ""}, {100.5, "Invalid Percentage"}};
    for (const auto& k : cases) EXPECT_EQ(interestPercentRefusal(k.pcent), QString::fromLatin1(k.refusal)) << k.pcent;

    const QStringList before = everything();
    LoanInterestOptions o;
    o.percent = 0;
    EXPECT_FALSE(runinterest(o));
    EXPECT_EQ(dialogs->last(), QStringLiteral("Please enter a valid percentage"));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(payFlag(), QStringLiteral("Y"));
}

TEST_F(LoanInterest, InterestOfCurrentStaffAtTheTypedRateForThisRunOnly)
{
    LoanInterestOptions o;
    o.percent = 24;
    int count = 0;
    ASSERT_TRUE(runinterest(o, nullptr, &count)) << dialogs->texts().join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(count, 2);
    // 24 % a year on the balance after the repayment, monthly: 1000 -> 20.00, 2000 -> 40.00.
    EXPECT_EQ(tranRows(), (QStringList{QStringLiteral("00001|1|2024/03/25|I|20.00|3"),
                                       QStringLiteral("00002|1|2024/03/25|I|40.00|3")}));
    EXPECT_EQ(loanRows(), (QStringList{QStringLiteral("00001|1|1100.00|100.00|1020.00|501"), QStringLiteral("00001|2|500.00|50.00|500.00|502"),
                                       QStringLiteral("00002|1|2100.00|100.00|2040.00|501"),
                                       QStringLiteral("00003|1|1100.00|100.00|1100.00|501")}));
    EXPECT_EQ(payFlag(), QStringLiteral("N"));
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("N"));
    // The typed rate was for this run: the company's stays.
    EXPECT_DOUBLE_EQ(ctx().p7loanint, 12);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select p7loanint from qvparam where p7comp = 'ABC'")).toDouble(), 12);
    // The other company is untouched.
    EXPECT_EQ(loanRows(QStringLiteral("XYZ")), QStringList{QStringLiteral("00001|1|1100.00|100.00|1100.00|501")});
    EXPECT_TRUE(tranRows(QStringLiteral("XYZ")).isEmpty());
    EXPECT_EQ(payFlag(QStringLiteral("XYZ")), QStringLiteral("Y"));

    // A second run of the period replaces the period's interest.
    ASSERT_TRUE(runinterest(o)) << dialogs->texts().join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(tranRows().size(), 2);
}

TEST_F(LoanInterest, OneLoanCodeLeavesTheOthersAsTheyAre)
{
    // Loan 1 of 00002 already has this period's interest from an earlier run.
    addTran(QStringLiteral("00002"), QStringLiteral("      1"), QStringLiteral("2024/03/25"), QStringLiteral("I"), 33, QStringLiteral("ABC"), 3);
    addCode(504, QStringLiteral("C"));
    addLoan(QStringLiteral("00002"), QStringLiteral("      4"), QStringLiteral("504"), 1300, 100);
    commit();
    LoanInterestOptions o;
    o.percent = 12;
    o.specificCode = true;
    o.code = 504;
    ASSERT_TRUE(runinterest(o)) << dialogs->texts().join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(tranRows(), (QStringList{QStringLiteral("00002|1|2024/03/25|I|33.00|3"),
                                       QStringLiteral("00002|4|2024/03/25|I|12.00|3")}));
}

// The period's generated transactions (interest and "M" of period 3, or on its pay date) give way
// to the run's; a journal of the period and an earlier period's interest stay and count; an
// interest row on the pay date of another tax year is outside the period's removal but is the key
// the new interest takes, so it counts in the balance and is then replaced. The other company's
// rows of the same numbers are untouched.
TEST_F(LoanInterest, TheRunReplacesThePeriodsGeneratedTransactionsAndCountsTheRest)
{
    addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/01/25"), QStringLiteral("R"), 100, QStringLiteral("ABC"), 1);
    addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/02/25"), QStringLiteral("I"), 11, QStringLiteral("ABC"), 2);
    addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/03/10"), QStringLiteral("M"), 7, QStringLiteral("ABC"), 3);
    addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/03/12"), QStringLiteral("J"), 40, QStringLiteral("ABC"), 3);
    addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/03/25"), QStringLiteral("I"), 15, QStringLiteral("ABC"), 3);
    addTran(QStringLiteral("00002"), QStringLiteral("      1"), QStringLiteral("2024/03/25"), QStringLiteral("I"), 5, QStringLiteral("ABC"), 3);
    // No run dates a transaction of the pay date in another tax year: written here to give the key's
    // replacement a row that the period's removal leaves.
    exec(QStringLiteral("update qvlntran set l5taxyear = 2023 where l5comp = 'ABC' and l5number = '00002'"));
    addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/03/25"), QStringLiteral("I"), 15, QStringLiteral("XYZ"), 3);
    commit();
    const QStringList otherLoans = loanRows(QStringLiteral("XYZ")), otherTrans = tranRows(QStringLiteral("XYZ"));
    LoanInterestOptions o;
    o.percent = 24;
    ASSERT_TRUE(runinterest(o)) << dialogs->texts().join(QLatin1Char(10)).toStdString();
    // 00001 loan 1: 1100 - 100 + 11 + 40 = 1051, less the 100 deducted = 951; 951 x 24 % / 12 = 19.02.
    // 00002 loan 1: 2100 + 5 = 2105, less 100 = 2005; 2005 x 24 % / 12 = 40.10, replacing the 5.
    EXPECT_EQ(tranRows(), (QStringList{QStringLiteral("00001|1|2024/01/25|R|100.00|1"), QStringLiteral("00001|1|2024/02/25|I|11.00|2"),
                                       QStringLiteral("00001|1|2024/03/12|J|40.00|3"), QStringLiteral("00001|1|2024/03/25|I|19.02|3"),
                                       QStringLiteral("00002|1|2024/03/25|I|40.10|3")}));
    EXPECT_EQ(loanRows(), (QStringList{QStringLiteral("00001|1|1100.00|100.00|970.02|501"), QStringLiteral("00001|2|500.00|50.00|500.00|502"),
                                       QStringLiteral("00002|1|2100.00|100.00|2045.10|501"),
                                       QStringLiteral("00003|1|1100.00|100.00|1100.00|501")}));
    EXPECT_EQ(scalar(QStringLiteral("select l5taxyear from qvlntran where l5comp = 'ABC' and l5number = '00002'")).toInt(), 2024);
    EXPECT_EQ(loanRows(QStringLiteral("XYZ")), otherLoans);
    EXPECT_EQ(tranRows(QStringLiteral("XYZ")), otherTrans);
    // Run again: 00001's figures as they were; 00002's interest of the period is now removed first
    // and the 5 of the other year has gone, so 2100 - 100 = 2000 gives 40.00.
    ASSERT_TRUE(runinterest(o)) << dialogs->texts().join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(tranRows(), (QStringList{QStringLiteral("00001|1|2024/01/25|R|100.00|1"), QStringLiteral("00001|1|2024/02/25|I|11.00|2"),
                                       QStringLiteral("00001|1|2024/03/12|J|40.00|3"), QStringLiteral("00001|1|2024/03/25|I|19.02|3"),
                                       QStringLiteral("00002|1|2024/03/25|I|40.00|3")}));
    EXPECT_EQ(loanRows(), (QStringList{QStringLiteral("00001|1|1100.00|100.00|970.02|501"), QStringLiteral("00001|2|500.00|50.00|500.00|502"),
                                       QStringLiteral("00002|1|2100.00|100.00|2040.00|501"),
                                       QStringLiteral("00003|1|1100.00|100.00|1100.00|501")}));
}

TEST_F(LoanInterest, AFailurePartWayKeepsNothing)
{
    exec(QStringLiteral("create exception loan_refused 'refused'"));
    commit();
    exec(QStringLiteral("create trigger loan_refuse for qvlntran before insert as begin if (new.l5number = '00002') then exception "
                        "loan_refused; end"));
    commit();
    const QStringList before = everything();
    LoanInterestOptions o;
    o.percent = 24;
    EXPECT_FALSE(runinterest(o));
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("The Interest on Loans was not calculated: nothing has been changed.")))
        << dialogs->last().toStdString();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(payFlag(), QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(ctx().p7loanint, 12);
    EXPECT_EQ(scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
}

} // namespace
