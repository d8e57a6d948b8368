// The loan capture and journal saves: what a save writes, the locked original amount, the
// refusals, enquiry-only access, the deletions kept to the current company, and journals keyed by
// loan, date and type.
#include "input/loancapture.h"

#include "loantest.h"
#include "platform/dialogs.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class LoanCapture : public loantest::LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        addStaff(QStringLiteral("00001"));
        addStaff(QStringLiteral("00001"), QStringLiteral("XYZ"));
        addLoan(QStringLiteral("00001"), QStringLiteral("      7"), QStringLiteral("501"), 500, 50, QStringLiteral("XYZ"));
        addTran(QStringLiteral("00001"), QStringLiteral("      7"), QStringLiteral("2024/02/25"), QStringLiteral("J"), 10,
                QStringLiteral("XYZ"));
        commit();
        ctx().accesslevel = QStringLiteral("Y");
    }
    static LoanDetails loan(const QString& no, double amt, double repay)
    {
        LoanDetails d;
        d.loanno = no;
        d.date = QDate(2024, 3, 25);
        d.code = 503;
        d.type = QStringLiteral("F");
        d.amt = amt;
        d.repay = repay;
        d.pcent = 15;
        d.bal = amt;
        d.refer = QStringLiteral("REF123456");
        d.comment = QString(45, QLatin1Char('c'));
        return d;
    }
    QVariantList stored(const QString& no)
    {
        commit();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l6date, l6start, l6amt, l6acnt, l6period, l6taxyear, l6repay, l6pcent, "
                                                        "l6type, l6bal, l6refer, l6comment from qvloan where l6comp = 'ABC' and "
                                                        "l6number = '00001' and l6loanno = ?"),
                                         {loanKey(no)});
        QVariantList out;
        if (!q.next()) return out;
        for (int i = 0; i < 12; ++i) {
            const QVariant v = q.value(i);
            out << (v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : QVariant(v.toDouble()));
        }
        return out;
    }
    QStringList otherCompany() { return loanRows(QStringLiteral("XYZ")) + tranRows(QStringLiteral("XYZ")); }
};

TEST_F(LoanCapture, NewLoanIsWrittenWholeWithThePeriodAndThePayToGenerateAgain)
{
    ASSERT_TRUE(saveloan(QStringLiteral("00001"), loan(QStringLiteral("7"), 1200, 100)));
    EXPECT_EQ(stored(QStringLiteral("7")),
              (QVariantList{QStringLiteral("25/03/2024"), QStringLiteral("25/03/2024"), 1200.0, QStringLiteral("503"), 3.0, 2024.0, 100.0,
                            15.0, QStringLiteral("F"), 1200.0, QStringLiteral("REF1234"), QString(40, QLatin1Char('c'))}));
    EXPECT_EQ(payFlag(), QStringLiteral("N"));
    EXPECT_EQ(payFlag(QStringLiteral("XYZ")), QStringLiteral("Y"));
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("N"));
    EXPECT_EQ(otherCompany(), (QStringList{QStringLiteral("00001|7|500.00|50.00|500.00|501"),
                                           QStringLiteral("00001|7|2024/02/25|J|10.00|1")}));
}

TEST_F(LoanCapture, ALoanWithoutAPickedCodeIsTypeM)
{
    LoanDetails d = loan(QStringLiteral("8"), 300, 30);
    d.type.clear();
    d.code = 501;
    ASSERT_TRUE(saveloan(QStringLiteral("00001"), d));
    EXPECT_EQ(stored(QStringLiteral("8")).at(8).toString(), QStringLiteral("M"));
}

TEST_F(LoanCapture, SavingAgainKeepsTheOriginalAmountAndTakesTheCurrentPeriod)
{
    ASSERT_TRUE(saveloan(QStringLiteral("00001"), loan(QStringLiteral("7"), 1200, 100)));
    ctx().c2period = 4;
    LoanDetails d = loan(QStringLiteral("7"), 9999, 80);
    d.date = QDate(2024, 2, 1);
    ASSERT_TRUE(saveloan(QStringLiteral("00001"), d));
    const QVariantList row = stored(QStringLiteral("7"));
    EXPECT_EQ(row.at(0).toString(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(row.at(1).toString(), QStringLiteral("01/02/2024"));
    EXPECT_DOUBLE_EQ(row.at(2).toDouble(), 1200);   // original amount locked
    EXPECT_DOUBLE_EQ(row.at(4).toDouble(), 4);
    EXPECT_DOUBLE_EQ(row.at(6).toDouble(), 80);
}

TEST_F(LoanCapture, EnquiryOnlyAccessChangesNothing)
{
    addLoan(QStringLiteral("00001"), QStringLiteral("      7"), QStringLiteral("501"), 500, 50);
    commit();
    ctx().accesslevel = QStringLiteral("E");
    const QStringList before = loanRows() + tranRows();
    LoanJournal j;
    j.loanno = QStringLiteral("7");
    j.date = QDate(2024, 3, 25);
    j.type = QStringLiteral("J");
    j.amt = 20;
    const struct {
        const char* what;
        std::function<bool()> change;
    } cases[] = {
        {"save", [] { return saveloan(QStringLiteral("00001"), loan(QStringLiteral("9"), 10, 1)); }},
        {"delete", [] { return deleteloan(QStringLiteral("00001"), QStringLiteral("7")); }},
        {"delete all", [] { return deleteallloans(); }},
        {"journal", [&] { return savejournal(QStringLiteral("00001"), j); }},
    };
    for (const auto& k : cases) {
        dialogs->clear();
        EXPECT_FALSE(k.change()) << k.what;
        EXPECT_TRUE(dialogs->saw(kEnquiryOnly)) << k.what;
        EXPECT_EQ(loanRows() + tranRows(), before) << k.what;
        EXPECT_EQ(payFlag(), QStringLiteral("Y")) << k.what;
    }
}

TEST_F(LoanCapture, DeletingOneLoan)
{
    addLoan(QStringLiteral("00001"), QStringLiteral("      7"), QStringLiteral("501"), 500, 50);
    addLoan(QStringLiteral("00001"), QStringLiteral("      8"), QStringLiteral("501"), 600, 60);
    addTran(QStringLiteral("00001"), QStringLiteral("      8"), QStringLiteral("2024/02/25"), QStringLiteral("R"), 60);
    commit();
    EXPECT_FALSE(deleteloan(QStringLiteral("00001"), QString()));
    EXPECT_EQ(dialogs->last(), QStringLiteral("Please call up Loan you want to delete first"));
    EXPECT_FALSE(deleteloan(QStringLiteral("00001"), QStringLiteral("8")));
    EXPECT_EQ(dialogs->last(), QStringLiteral("Cannot Delete Loan No. 8 as there are Loan Transactions for it"));
    dialogs->answer(Answer::No);
    EXPECT_FALSE(deleteloan(QStringLiteral("00001"), QStringLiteral("7")));
    EXPECT_EQ(dialogs->last(), QStringLiteral("Confirm you want to delete Loan Number 7"));
    EXPECT_EQ(loanRows().size(), 2);
    EXPECT_EQ(payFlag(), QStringLiteral("Y"));

    dialogs->answer(Answer::Yes);
    EXPECT_TRUE(deleteloan(QStringLiteral("00001"), QStringLiteral("7")));
    EXPECT_EQ(loanRows(), QStringList{QStringLiteral("00001|8|600.00|60.00|600.00|501")});
    EXPECT_EQ(payFlag(), QStringLiteral("N"));
    // The other company's loan 7 of employee 00001 stays.
    EXPECT_EQ(loanRows(QStringLiteral("XYZ")).size(), 1);
}

TEST_F(LoanCapture, DeletingAllLoansTakesTwoYesAndOnlyThisCompany)
{
    addLoan(QStringLiteral("00001"), QStringLiteral("      7"), QStringLiteral("501"), 500, 50);
    addTran(QStringLiteral("00001"), QStringLiteral("      7"), QStringLiteral("2024/02/25"), QStringLiteral("R"), 50);
    commit();
    const QStringList xyz = otherCompany();
    for (Answer second : {Answer::No}) {
        dialogs->answer(Answer::Yes);
        dialogs->answer(second);
        EXPECT_FALSE(deleteallloans());
    }
    dialogs->answer(Answer::No);
    EXPECT_FALSE(deleteallloans());
    EXPECT_EQ(loanRows().size(), 1);
    EXPECT_EQ(tranRows().size(), 1);

    dialogs->answer(Answer::Yes);
    dialogs->answer(Answer::Yes);
    EXPECT_TRUE(deleteallloans());
    EXPECT_TRUE(loanRows().isEmpty());
    EXPECT_TRUE(tranRows().isEmpty());
    EXPECT_EQ(otherCompany(), xyz);
    EXPECT_EQ(payFlag(), QStringLiteral("N"));
    // The lock taken for the deletion is released.
    EXPECT_EQ(scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
}

TEST_F(LoanCapture, DeletingAllLoansIsRefusedWhileAMajorRunHoldsTheLock)
{
    addLoan(QStringLiteral("00001"), QStringLiteral("      7"), QStringLiteral("501"), 500, 50);
    exec(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    commit();
    dialogs->setDefaultAnswer(Answer::Yes);
    ctx().accesslevel = QStringLiteral("S");
    EXPECT_FALSE(deleteallloans());
    EXPECT_EQ(loanRows().size(), 1);
}

TEST_F(LoanCapture, JournalsAreKeyedByLoanDateAndType)
{
    addLoan(QStringLiteral("00001"), QStringLiteral("      7"), QStringLiteral("501"), 500, 50);
    commit();
    auto journal = [](int day, const char* type, double amt, const char* refer) {
        LoanJournal j;
        j.loanno = QStringLiteral("7");
        j.date = QDate(2024, 3, day);
        j.type = QString::fromLatin1(type);
        j.amt = amt;
        j.refer = QString::fromLatin1(refer);
        j.taxyear = 2023;
        return savejournal(QStringLiteral("00001"), j);
    };
    ASSERT_TRUE(journal(25, "J", 100, "A"));
    ASSERT_TRUE(journal(25, "J", -40, "B"));   // the same date and type: replaced
    ASSERT_TRUE(journal(25, "E", 70, "C"));    // the other type: a new one
    ASSERT_TRUE(journal(26, "J", 5, "D"));     // another date: a new one
    EXPECT_EQ(tranRows(), (QStringList{QStringLiteral("00001|7|2024/03/25|E|70.00|3"), QStringLiteral("00001|7|2024/03/25|J|-40.00|3"),
                                       QStringLiteral("00001|7|2024/03/26|J|5.00|3")}));
    commit();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l5trandate, l5refer, l5tdesc, l5taxyear, l5actyear from qvlntran where "
                                                    "l5comp = 'ABC' and l5date = '2024/03/25' and l5type = 'E'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("25/03/2024"));
    EXPECT_EQ(q.value(1).toString().trimmed(), QStringLiteral("C"));
    EXPECT_EQ(q.value(2).toString().trimmed(), QStringLiteral("Extra Loan"));
    EXPECT_EQ(q.value(3).toInt(), 2023);
    EXPECT_EQ(q.value(4).toInt(), 2023);
    EXPECT_EQ(payFlag(), QStringLiteral("N"));

    for (const char* refused : {"R", "I"}) {
        dialogs->clear();
        EXPECT_FALSE(journal(27, refused, 1, "X"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Transaction cannot be amended"));
    }
    // A loan the employee does not have (the other company's loan 7 of 00001 does not count).
    LoanJournal j;
    j.loanno = QStringLiteral("9");
    j.date = QDate(2024, 3, 25);
    j.type = QStringLiteral("J");
    EXPECT_FALSE(savejournal(QStringLiteral("00001"), j));
    EXPECT_EQ(tranRows().size(), 3);
    EXPECT_EQ(otherCompany().size(), 2);
}

TEST_F(LoanCapture, BalanceIsWorkedOutFromTheTransactions)
{
    addLoan(QStringLiteral("00001"), QStringLiteral("      7"), QStringLiteral("501"), 500, 50);
    addTran(QStringLiteral("00001"), QStringLiteral("      7"), QStringLiteral("2024/02/25"), QStringLiteral("R"), 50);
    addTran(QStringLiteral("00001"), QStringLiteral("      7"), QStringLiteral("2024/02/26"), QStringLiteral("J"), -20);
    commit();
    bool ok = false;
    EXPECT_DOUBLE_EQ(workLoanBalance(QStringLiteral("00001"), QStringLiteral("7"), QStringLiteral("N"), &ok), 430);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(workLoanBalance(QStringLiteral("00001"), QStringLiteral("7"), QStringLiteral("Y"), &ok), 380);
    EXPECT_EQ(loanRows(), QStringList{QStringLiteral("00001|7|500.00|50.00|380.00|501")});
    workLoanBalance(QStringLiteral("00001"), QStringLiteral("9"), QStringLiteral("N"), &ok);
    EXPECT_FALSE(ok);
}

} // namespace
