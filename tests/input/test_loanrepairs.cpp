// The loan repairs: the year's transactions rebuilt from the code-98 year-to-date deductions, the
// amounts no loan could take listed, no loans at all; the deletion of loans dated before February
// 2009 with undated loans kept; the other company untouched by both.
#include "input/loanrepairs.h"

#include "loantest.h"
#include "platform/dialogs.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Sets the ground the repairs run over: two employees in ABC and one in XYZ under the same number,
// so a repair that forgot the company in a condition would change XYZ's rows and be seen. Tests
// add loans, transactions and year-to-date rows, commit, call one repair and compare the rows
// left.
class LoanRepairs : public loantest::LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        addStaff(QStringLiteral("00001"));
        addStaff(QStringLiteral("00002"));
        addStaff(QStringLiteral("00001"), QStringLiteral("XYZ"));
        // Periods 1 to 3 get the pay dates 25/01/2024, 25/02/2024 and 25/03/2024. The period
        // follows a literal 0, so the pattern holds for one-digit periods. Rebuilt repayments take
        // these dates, turned round to 2024/01/25 and so on.
        for (int p = 1; p <= 3; ++p) addPeriod(QStringLiteral("ABC"), 2024, p, QStringLiteral("25/0%1/2024").arg(p), QString());
        ctx().accesslevel = QStringLiteral("Y");
    }
    // The amount is the deduction of that one period, not a running total: 100, 100 and 50 come
    // back as repayments of 100, 100 and 50.
    void ytd(const QString& number, int period, double amt)
    {
        insertRow(QStringLiteral("QVYTDDEDN"), {{"Y2COMP", QStringLiteral("ABC")}, {"Y2NUMBER", number}, {"Y2YEAR", 2024}, {"Y2PERIOD", period},
                                                {"Y2SEQ", 18}, {"Y2DEDN", 98}, {"Y2AMT", amt}, {"Y2ACTYEAR", 2024}});
    }
    // The year's total is a row of its own and is not summed from the ytd rows here, so the caller
    // passes a matching figure, such as 250 for 100, 100 and 50.
    void ytdTotal(const QString& number, double amt)
    {
        insertRow(QStringLiteral("QVYTDLESS"),
                  {{"Y8COMP", QStringLiteral("ABC")}, {"Y8NUMBER", number}, {"Y8YEAR", 2024}, {"Y8DEDN", 98}, {"Y8AMT", amt}});
    }
};

TEST_F(LoanRepairs, CorrectionSpreadsEachPeriodsDeductionOverTheLoans)
{
    // 00001: one loan carrying 100 from last year; periods of 100, 100 and 50; a journal of this year goes.
    addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 1000, 100);
    addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2023/12/25"), QStringLiteral("R"), 100);
    // Moves the carried repayment into last year, where the correction must leave it alone. The
    // update picks rows by date and not by company or employee, so no other row may use this date.
    exec(QStringLiteral("update qvlntran set l5taxyear = 2023 where l5date = '2023/12/25'"));
    addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/02/10"), QStringLiteral("J"), 40, QStringLiteral("ABC"), 2);
    ytd(QStringLiteral("00001"), 1, 100);
    ytd(QStringLiteral("00001"), 2, 100);
    ytd(QStringLiteral("00001"), 3, 50);
    ytdTotal(QStringLiteral("00001"), 250);
    // 00002: balances 30 and 200, a period of 100 and no carried repayment; then 250, of which the second
    // loan takes its carried 70 and 180 is left over.
    addLoan(QStringLiteral("00002"), QStringLiteral("      1"), QStringLiteral("501"), 30, 10);
    addLoan(QStringLiteral("00002"), QStringLiteral("      2"), QStringLiteral("501"), 200, 10);
    // Loan 1 is cleared with 30, above its standing repayment of 10, and loan 2 takes the other
    // 70, which leaves it 200 - 70 = 130.
    ytd(QStringLiteral("00002"), 1, 100);
    // Loan 2 still owes 130 here, yet takes 70: the repayment carried from period 1 sets the
    // limit, not the balance. 250 - 70 = 180 stays unspread.
    ytd(QStringLiteral("00002"), 2, 250);
    ytdTotal(QStringLiteral("00002"), 350);
    // The other company's same employee and loan.
    addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 1000, 100, QStringLiteral("XYZ"));
    addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/02/10"), QStringLiteral("J"), 40, QStringLiteral("XYZ"), 2);
    commit();
    QStringList leftOver;
    ASSERT_EQ(correcttransactions(&leftOver), LoanCorrection::Done) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(tranRows(), (QStringList{QStringLiteral("00001|1|2023/12/25|R|100.00|1"), QStringLiteral("00001|1|2024/01/25|R|100.00|1"),
                                       QStringLiteral("00001|1|2024/02/25|R|100.00|2"), QStringLiteral("00001|1|2024/03/25|R|50.00|3"),
                                       QStringLiteral("00002|1|2024/01/25|R|30.00|1"), QStringLiteral("00002|2|2024/01/25|R|70.00|1"),
                                       QStringLiteral("00002|2|2024/02/25|R|70.00|2")}));
    EXPECT_EQ(leftOver, QStringList{QStringLiteral("Employee 00002 period 2: 180.00 not spread")});
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("Employee 00002 period 2: 180.00 not spread")));
    EXPECT_EQ(tranRows(QStringLiteral("XYZ")), QStringList{QStringLiteral("00001|1|2024/02/10|J|40.00|2")});
}

TEST_F(LoanRepairs, CorrectionRefusesAPeriodWithoutAPayDate)
{
    // Periods 4 and 5 are not in the period calendar: their repayments would share one empty key
    // date, the second replacing the first.
    addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 1000, 100);
    addTran(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("2024/02/10"), QStringLiteral("J"), 40, QStringLiteral("ABC"), 2);
    ytd(QStringLiteral("00001"), 1, 100);
    ytd(QStringLiteral("00001"), 4, 100);
    ytd(QStringLiteral("00001"), 5, 60);
    ytdTotal(QStringLiteral("00001"), 260);
    commit();
    // Taken with the journal in place, which a successful correction would have removed, so a
    // half-done run shows.
    const QStringList before = tranRows();
    const QStringList loansBefore = loanRows();
    EXPECT_EQ(correcttransactions(), LoanCorrection::Failed);
    EXPECT_EQ(tranRows(), before);
    EXPECT_EQ(loanRows(), loansBefore);
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("Employee 00001: period 4 of 2024 has no pay date in the period calendar")))
        << dialogs->last().toStdString();
}

// XYZ does have a loan, so the answer NoLoans shows that loans are looked for in the current
// company alone.
TEST_F(LoanRepairs, CorrectionWithNoLoansMarksTheCompany)
{
    addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 1000, 100, QStringLiteral("XYZ"));
    commit();
    EXPECT_EQ(correcttransactions(), LoanCorrection::NoLoans);
    commit();
    EXPECT_EQ(scalar(QStringLiteral("select p7flag78 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("G"));
    EXPECT_EQ(scalar(QStringLiteral("select coalesce(p7flag78, '') from qvparam where p7comp = 'XYZ'")).toString().trimmed(), QString());
}

TEST_F(LoanRepairs, OldLoansAreDeletedUndatedOnesKept)
{
    // Loans 1 and 2 sit on either side of the limit, the last day of January and the first of
    // February 2009. The dates are day-first text, so comparing them as strings would put
    // 31/01/2009 after 01/02/2009 and pick the wrong loans.
    const struct {
        const char* loanno;
        const char* date;
    } loans[] = {{"      1", "31/01/2009"}, {"      2", "01/02/2009"}, {"      3", ""}, {"      4", "15/06/2001"}};
    for (const auto& l : loans) {
        addLoan(QStringLiteral("00001"), QString::fromLatin1(l.loanno), QStringLiteral("501"), 100, 10);
        exec(QStringLiteral("update qvloan set l6date = ? where l6comp = 'ABC' and l6loanno = ?"),
             {QString::fromLatin1(l.date), QString::fromLatin1(l.loanno)});
        addTran(QStringLiteral("00001"), QString::fromLatin1(l.loanno), QStringLiteral("2008/12/25"), QStringLiteral("R"), 10);
    }
    addLoan(QStringLiteral("00001"), QStringLiteral("      1"), QStringLiteral("501"), 100, 10, QStringLiteral("XYZ"));
    exec(QStringLiteral("update qvloan set l6date = '31/01/2009' where l6comp = 'XYZ'"));
    commit();
    QStringList undated;
    int deleted = 0;
    ASSERT_TRUE(deleteoldloans(&undated, &deleted));
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(undated, QStringList{QStringLiteral("Employee 00001 loan 3: date \"\"")});
    const QStringList left = loanRows();
    ASSERT_EQ(left.size(), 2);
    EXPECT_TRUE(left.at(0).startsWith(QStringLiteral("00001|2|")));
    EXPECT_TRUE(left.at(1).startsWith(QStringLiteral("00001|3|")));
    // Four transactions went in, one a loan, all dated 2008: two remaining means they go with
    // their loan and not by their own date.
    EXPECT_EQ(tranRows().size(), 2);
    EXPECT_EQ(loanRows(QStringLiteral("XYZ")).size(), 1);
}

} // namespace
