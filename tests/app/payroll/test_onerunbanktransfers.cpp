// The bank transfer rows after a run of one employee: three employees paid by transfer, in a
// company that pays everyone into his own account, in one whose two employees have their net pay
// paid into the third's account (in local currency, or in both currencies), and in one whose two
// employees share an account of their own. After a full run the salary of one employee changes (or
// he is paid in cash from now on) and he is run alone: the transfer rows and the receiver's bank
// amount are those a fresh full run gives, and running him alone again leaves them so.
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct TransferCase {
    const char* name;
    bool payee;            // net pay of 00001 and 00002 paid into 00003's account
    const char* changed;   // the employee whose salary changes and who is run alone
    bool shared = false;   // with payee: 00001 and 00002 paid into one account of their own instead
    bool usd = false;      // both currencies (mode "E"): a US$ salary beside the local one, paid by transfer
    bool tocash = false;   // the changed employee is paid in cash from now on instead
};

class OneRunBankTransfers : public qvtest::PayRunCompany<::testing::TestWithParam<TransferCase>> {
protected:
    void makeCompany()
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        const TransferCase& k = GetParam();
        exec(QStringLiteral("update qvparam set p7flag99 = ? where p7comp = 'ABC'"), {k.payee ? "Y" : "N"});
        if (k.usd) {
            exec(QStringLiteral("update qvparam set p7flag122 = 'E', p7flag68 = 'B' where p7comp = 'ABC'"));
            exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
        }
        exec(QStringLiteral("update or insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', 7, 1, 'Main', '12345') "
                            "matching (b1comp, b1bank, b1branch)"));
        const double salaries[] = {30000, 20000, 12000};
        int i = 0;
        for (const QString& number : {QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00003")}) {
            createEmployee(number, ppt);
            pay(number, salaries[i++]);
            if (k.payee && k.shared && number != QLatin1String("00003"))
                exec(QStringLiteral("update qvmaster set m1acnt = '10SHARED' where m1comp = 'ABC' and m1number = ?"), {number});
            else if (k.payee && number != QLatin1String("00003"))
                exec(QStringLiteral("update qvmaster set m1masterman = '00003' where m1comp = 'ABC' and m1number = ?"), {number});
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    static void pay(const QString& number, double salary)
    {
        if (GetParam().usd)
            setSalary(number, salary, salary / 100,
                      QStringLiteral("m1pmethod = 'B', m1nstpmethod = 'B', m1bank = 7, m1branch = 1, m1acnt = '10%1', m1nstbank = 7, "
                                     "m1nstbranch = 1, m1nstacnt = '20%1'")
                          .arg(number));
        else
            setSalary(number, salary, 0, QStringLiteral("m1pmethod = 'B', m1nstpmethod = 'C', m1bank = 7, m1branch = 1, m1acnt = '10%1'").arg(number));
    }

    void run(const QString& only = QString())
    {
        ASSERT_EQ(startRun(only), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
    }

    // Every transfer row: who is paid, where, in which currency and how much.
    static QStringList transfers()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b7number, b7bank, b7branch, b7acnt, coalesce(b7nst, 'N'), b7net from qvbtransfer "
                                                        "where b7comp = 'ABC' order by 1, 2, 3, 4, 5"));
        while (q.next())
            out << QStringLiteral("%1 %2/%3 %4 %5 %6")
                       .arg(q.value(0).toString().trimmed())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toString().trimmed(), q.value(4).toString().trimmed())
                       .arg(cents(q.value(5).toDouble()));
        return out;
    }
    static std::string joined(const QStringList& l) { return l.join(QStringLiteral(" | ")).toStdString(); }
};

TEST_P(OneRunBankTransfers, ARunOfOneEmployeeLeavesTheRowsAFullRunGives)
{
    makeCompany();
    if (HasFatalFailure())
        return;
    run();
    if (HasFatalFailure())
        return;
    const QStringList before = transfers();
    ASSERT_FALSE(before.isEmpty());

    const QString changed = QString::fromLatin1(GetParam().changed);
    if (GetParam().tocash)
        exec(QStringLiteral("update qvmaster set m1pmethod = 'C', m1nstpmethod = 'C' where m1comp = 'ABC' and m1number = ?"), {changed});
    else
        pay(changed, 26000);
    if (GetParam().shared)   // his account stays the shared one
        exec(QStringLiteral("update qvmaster set m1acnt = '10SHARED' where m1comp = 'ABC' and m1number = ?"), {changed});
    dm().ibquorin.commit();
    run(changed);
    if (HasFatalFailure())
        return;
    const QStringList alone = transfers();
    const double bankamt = money("QVMASTER", "M1", QStringLiteral("00003"), "M1BANKAMT");
    run(changed);
    if (HasFatalFailure())
        return;
    const QStringList again = transfers();

    run();
    if (HasFatalFailure())
        return;
    const QStringList full = transfers();
    ASSERT_NE(joined(full), joined(before)) << "the change changes what the bank is told to pay";
    EXPECT_EQ(joined(alone), joined(full)) << "after a run of " << changed.toStdString() << " alone";
    EXPECT_EQ(joined(again), joined(full)) << "after a second run of " << changed.toStdString() << " alone";
    if (GetParam().payee) {
        EXPECT_EQ(cents(bankamt), cents(money("QVMASTER", "M1", QStringLiteral("00003"), "M1BANKAMT")))
            << "the receiver's bank amount after the run of " << changed.toStdString() << " alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Companies, OneRunBankTransfers,
                         ::testing::Values(TransferCase{"OwnAccounts", false, "00002"}, TransferCase{"PaidIntoAnotherPayer", true, "00002"},
                                           TransferCase{"PaidIntoAnotherReceiver", true, "00003"},
                                           // two employees of their own sharing one account: each keeps his share of it
                                           TransferCase{"SharedAccountFirst", true, "00001", true},
                                           TransferCase{"SharedAccountLast", true, "00002", true},
                                           // the US$ pay paid into the receiver as well as the local pay
                                           TransferCase{"UsdPaidIntoAnotherPayer", true, "00002", false, true},
                                           TransferCase{"UsdPaidIntoAnotherReceiver", true, "00003", false, true},
                                           // a payer paid in cash from now on: nothing of his goes to the receiver
                                           TransferCase{"PayerTurnsToCash", true, "00002", false, false, true},
                                           TransferCase{"UsdPayerTurnsToCash", true, "00001", false, true, true}),
                         [](const ::testing::TestParamInfo<TransferCase>& info) { return std::string(info.param.name); });

} // namespace
