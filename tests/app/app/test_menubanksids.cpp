// Two Sundry Options items run from the menu on a company made by the take-on run: Reset Banks to
// Default asks, and on Yes gives the company the bank list the take-on made (No leaves the list as
// it is); Set up Duplicate Test Files > ID Numbers rebuilds the ID-number index of every employee
// and says so.
#include "app/qvmenuscr.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class MenuBanksAndIds : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        qv::ctx().accesslevel = QStringLiteral("Y");
        menuReadHooks();
    }
    // The menu reads nothing of its own before an item runs here: the company is read already.
    static void menuReadHooks()
    {
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
    }
    // The company's banks and branches, one line each, in key order.
    static QStringList bankList()
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select b3bank, b3name, b3bic from qvbnk where b3comp = 'ABC' order by b3bank"));
        while (q.next())
            out << QStringLiteral("bank %1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toString().trimmed(), q.value(2).toString().trimmed());
        QSqlQuery b = qv::dm().ibquorin.exec(
            QStringLiteral("select b1bank, b1branch, b1name, b1sortcode from qvbranch where b1comp = 'ABC' order by b1bank, b1branch"));
        while (b.next())
            out << QStringLiteral("branch %1/%2 %3 %4")
                       .arg(b.value(0).toInt())
                       .arg(b.value(1).toInt())
                       .arg(b.value(2).toString().trimmed(), b.value(3).toString().trimmed());
        return out;
    }
};

TEST_F(MenuBanksAndIds, ResetBanksToDefaultAsksAndGivesBackTheTakeOnsBankList)
{
    ASSERT_FALSE(HasFatalFailure());
    const QStringList madeByTakeOn = bankList();
    ASSERT_GT(madeByTakeOn.size(), 3);
    // The operator's changes to the list, as the bank screen would store them (the bank screen's
    // own edits are tested with that screen): one bank renamed, another gone with its branches.
    exec(QStringLiteral("update qvbnk set b3name = 'Our Own Bank' where b3comp = 'ABC' and b3bank = 1"));
    exec(QStringLiteral("delete from qvbranch where b1comp = 'ABC' and b1bank = 2"));
    exec(QStringLiteral("delete from qvbnk where b3comp = 'ABC' and b3bank = 2"));
    qv::dm().ibquorin.commit();
    const QStringList changed = bankList();
    ASSERT_NE(changed, madeByTakeOn);

    qv::Tqvmenu menu;
    dialogs->clear();
    dialogs->answer(qv::Answer::No);
    menu.click(QStringLiteral("ResetBankstoDefault1"));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Reset Banks to the Default?")});
    EXPECT_EQ(bankList(), changed) << "No leaves the list as it is";

    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    menu.click(QStringLiteral("ResetBankstoDefault1"));
    EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("Are you sure you want to Reset Banks to the Default?"),
                                             QStringLiteral("The Banks have been Reset to the Default")}));
    qv::dm().ibquorin.rollback();   // what is left uncommitted is not kept
    EXPECT_EQ(bankList(), madeByTakeOn);
}

TEST_F(MenuBanksAndIds, IdNumbersRebuildsTheIndexOfEveryEmployee)
{
    ASSERT_FALSE(HasFatalFailure());
    createEmployee(QStringLiteral("   10"), ppt);
    createEmployee(QStringLiteral("   11"), ppt);
    setSalary(QStringLiteral("   10"), 0, 500, QStringLiteral("m1pslip = 'M'"));
    setSalary(QStringLiteral("   11"), 0, 600, QStringLiteral("m1pslip = 'M'"));
    // The index as it stands after a crash or an import: empty for the company.
    exec(QStringLiteral("delete from qvidnumber where i2comp = 'ABC'"));
    qv::dm().ibquorin.commit();

    qv::Tqvmenu menu;
    dialogs->clear();
    menu.click(QStringLiteral("IDNumbers1"));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("The ID Number index has been rebuilt for all employees")});
    qv::dm().ibquorin.rollback();
    QStringList index;
    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select i2number from qvidnumber where i2comp = 'ABC' order by i2number"));
    while (q.next()) {
        QString number = q.value(0).toString();
        while (number.endsWith(QLatin1Char(' '))) number.chop(1);   // the server's padding, not the key's blanks
        index << number;
    }
    EXPECT_EQ(index, (QStringList{QStringLiteral("   10"), QStringLiteral("   11")}));
}

} // namespace
