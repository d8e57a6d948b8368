// Net pay paid to another employee (p7flag99 "Y"): three local employees paid by transfer, two of
// whom have their net pay paid to the third. Whether the receiver comes first or last in the run's
// walk, his bank amount after a full run is his own net plus the others', and a second full run, a
// run of him alone and a run of one of the others leave it at that.
#include "payroll/oldpay/oldpaygen.h"
#include "support/payruncompany.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kFirst = QStringLiteral("00001"), kMiddle = QStringLiteral("00002"), kLast = QStringLiteral("00003");

class NetPayToReceiver : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString receiver;
    QStringList others;

    void makeCompany()
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag99 = 'Y' where p7comp = 'ABC'"));
        exec(QStringLiteral("update or insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', 7, 1, 'Main', '12345') "
                            "matching (b1comp, b1bank, b1branch)"));
        receiver = QString::fromLatin1(GetParam());
        const double salaries[] = {30000, 20000, 12000};
        int i = 0;
        for (const QString& number : {kFirst, kMiddle, kLast}) {
            createEmployee(number, ppt);
            setSalary(number, salaries[i++], 0,
                      QStringLiteral("m1pmethod = 'B', m1nstpmethod = 'C', m1bank = 7, m1branch = 1, m1acnt = '10%1'").arg(number));
            if (number != receiver) {
                others << number;
                exec(QStringLiteral("update qvmaster set m1masterman = ? where m1comp = 'ABC' and m1number = ?"), {receiver, number});
            }
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    PayGenOutcome run(const QString& only = QString())
    {
        const PayGenOutcome out = startRun(only);
        dm().ibquorin.commit();
        return out;
    }

    // What the receiver is owed: his own net and the nets paid into him.
    double owed() const
    {
        double sum = money("QVMASTER", "M1", receiver, "M1NET");
        for (const QString& n : others)
            sum += money("QVMASTER", "M1", n, "M1NET");
        return sum;
    }
};

TEST_P(NetPayToReceiver, HisBankAmountIsHisNetPlusTheNetsPaidIntoHimWhateverTheWalkOrder)
{
    makeCompany();
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    const double expected = owed();
    for (const QString& n : others)
        ASSERT_GT(money("QVMASTER", "M1", n, "M1NET"), 0) << n.toStdString();
    ASSERT_GT(money("QVMASTER", "M1", receiver, "M1NET"), 0);
    EXPECT_EQ(cents(money("QVMASTER", "M1", receiver, "M1BANKAMT")), cents(expected)) << "after the first full run";

    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(cents(owed()), cents(expected));
    EXPECT_EQ(cents(money("QVMASTER", "M1", receiver, "M1BANKAMT")), cents(expected)) << "after a second full run";

    ASSERT_EQ(run(receiver), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(cents(money("QVMASTER", "M1", receiver, "M1BANKAMT")), cents(expected)) << "after a run of the receiver alone";

    ASSERT_EQ(run(others.first()), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(cents(money("QVMASTER", "M1", receiver, "M1BANKAMT")), cents(expected)) << "after a run of " << others.first().toStdString()
                                                                                        << " alone";
}

INSTANTIATE_TEST_SUITE_P(WalkOrder, NetPayToReceiver, ::testing::Values("00001", "00002", "00003"));

} // namespace

// A receiver paid by transfer with one payer paid by transfer and one paid in cash, in pay
// generation and in the old pay run: the cash payer's net is paid to him in cash and never reaches
// the receiver's account, so the receiver's bank amount is his own net and the bank payer's, after
// full runs (the second working from the first's stored nets) and after a run of any one of them
// alone, whichever of them the walk meets first.
namespace {

struct PayerCase {
    const char* receiver;
    const char* cashPayer;
    bool oldRun;
};

class ReceiverWithCashPayer : public qvtest::PayRunCompany<::testing::TestWithParam<PayerCase>> {
protected:
    QString receiver, cashPayer, bankPayer;

    void makeCompany()
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag99 = 'Y' where p7comp = 'ABC'"));
        exec(QStringLiteral("update or insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', 7, 1, 'Main', '12345') "
                            "matching (b1comp, b1bank, b1branch)"));
        receiver = QString::fromLatin1(GetParam().receiver);
        cashPayer = QString::fromLatin1(GetParam().cashPayer);
        const double salaries[] = {30000, 20000, 12000};
        int i = 0;
        for (const QString& number : {kFirst, kMiddle, kLast}) {
            createEmployee(number, ppt);
            const bool cash = number == cashPayer;
            setSalary(number, salaries[i++], 0,
                      cash ? QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'")
                           : QStringLiteral("m1pmethod = 'B', m1nstpmethod = 'C', m1bank = 7, m1branch = 1, m1acnt = '10%1'").arg(number));
            if (number != receiver) {
                if (!cash)
                    bankPayer = number;
                exec(QStringLiteral("update qvmaster set m1masterman = ? where m1comp = 'ABC' and m1number = ?"), {receiver, number});
            }
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // The run of the case: everyone, or employee `only`; true when it finished.
    bool run(const QString& only = QString())
    {
        bool finished = false;
        if (GetParam().oldRun) {
            installPaySteps();
            resetPayGen();
            oldpay::resetOldRun();
            oldpay::oldrun().fullrun = only.isEmpty();
            oldpay::oldrun().runempno = only;
            dialogs->clear();
            finished = oldpay::startOldPayGeneration() == oldpay::Outcome::Finished;
        } else {
            finished = startRun(only) == PayGenOutcome::Finished;
        }
        dm().ibquorin.commit();
        return finished;
    }

    double bankamt() const { return money("QVMASTER", "M1", receiver, "M1BANKAMT"); }
    double owed() const { return money("QVMASTER", "M1", receiver, "M1NET") + money("QVMASTER", "M1", bankPayer, "M1NET"); }
};

TEST_P(ReceiverWithCashPayer, TheCashPayersNetNeverReachesTheReceiversBankAmount)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    for (const QString& n : {receiver, cashPayer, bankPayer})
        ASSERT_GT(money("QVMASTER", "M1", n, "M1NET"), 0) << n.toStdString();
    ASSERT_EQ(text("QVMASTER", "M1", cashPayer, "M1PMETHOD").trimmed(), QStringLiteral("C"));
    const double expected = owed();
    EXPECT_EQ(cents(bankamt()), cents(expected)) << "after the first full run";

    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(cents(owed()), cents(expected));
    EXPECT_EQ(cents(bankamt()), cents(expected)) << "after a second full run";

    for (const QString& only : {receiver, cashPayer, bankPayer, receiver}) {
        ASSERT_TRUE(run(only)) << dialogs->texts().join('\n').toStdString();
        EXPECT_EQ(cents(bankamt()), cents(expected)) << "after a run of " << only.toStdString() << " alone";
    }

    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(cents(bankamt()), cents(expected)) << "after a full run following the one-employee runs";
}

INSTANTIATE_TEST_SUITE_P(WalkOrder, ReceiverWithCashPayer,
                         ::testing::Values(PayerCase{"00001", "00002", false}, PayerCase{"00002", "00001", false},
                                           PayerCase{"00002", "00003", false}, PayerCase{"00003", "00001", false},
                                           PayerCase{"00001", "00002", true}, PayerCase{"00002", "00001", true},
                                           PayerCase{"00002", "00003", true}, PayerCase{"00003", "00001", true}));

} // namespace
