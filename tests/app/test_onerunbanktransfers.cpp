// The bank transfer rows after a run of one employee: three employees paid by transfer, in a
// company that pays everyone into his own account and in one whose two employees have their net
// pay paid into the third's account. After a full run the salary of one employee changes and he
// is run alone: the transfer rows are those a fresh full run gives, and running him alone again
// leaves them so.
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct Case {
    const char* name;
    bool payee;            // net pay of 00001 and 00002 paid into 00003's account
    const char* changed;   // the employee whose salary changes and who is run alone
};

class OneRunBankTransfers : public qvtest::PayRunCompany<::testing::TestWithParam<Case>> {
protected:
    void makeCompany()
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag99 = ? where p7comp = 'ABC'"), {GetParam().payee ? "Y" : "N"});
        exec(QStringLiteral("update or insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', 7, 1, 'Main', '12345') "
                            "matching (b1comp, b1bank, b1branch)"));
        const double salaries[] = {30000, 20000, 12000};
        int i = 0;
        for (const QString& number : {QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00003")}) {
            createEmployee(number, ppt);
            pay(number, salaries[i++]);
            if (GetParam().payee && number != QLatin1String("00003"))
                exec(QStringLiteral("update qvmaster set m1masterman = '00003' where m1comp = 'ABC' and m1number = ?"), {number});
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    static void pay(const QString& number, double salary)
    {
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
    pay(changed, 26000);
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
    ASSERT_NE(joined(full), joined(before)) << "the new salary changes what the bank is told to pay";
    EXPECT_EQ(joined(alone), joined(full)) << "after a run of " << changed.toStdString() << " alone";
    EXPECT_EQ(joined(again), joined(full)) << "after a second run of " << changed.toStdString() << " alone";
    if (GetParam().payee) {
        EXPECT_EQ(cents(bankamt), cents(money("QVMASTER", "M1", QStringLiteral("00003"), "M1BANKAMT")))
            << "the receiver's bank amount after the run of " << changed.toStdString() << " alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Companies, OneRunBankTransfers,
                         ::testing::Values(Case{"OwnAccounts", false, "00002"}, Case{"PaidIntoAnotherPayer", true, "00002"},
                                           Case{"PaidIntoAnotherReceiver", true, "00003"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
