// The bank details and account number files.
#include "importtest.h"
#include "input/bankimport.h"
#include "db/dberror.h"

#include <gtest/gtest.h>

using namespace importtest;

namespace {

class BankFilesTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        exec("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head')");
        exec("update QVMASTER set M1BANK = 9, M1BRANCH = 9, M1ACNO = 'ACNO'");
        commit();
    }
    QString bankOf(const QString& n, const QString& comp = "ABC")
    {
        return text("select M1BANK || '/' || M1BRANCH || '/' || coalesce(trim(M1ACNO), '') || '/' || coalesce(trim(M1ACNT), '') from QVMASTER "
                    "where M1COMP = ? and M1NUMBER = ?",
                    {comp, n});
    }
};

TEST_F(BankFilesTest, BankDetailsSetBankAndBranchAndEmptyTheAccount)
{
    dialogs->answer(qv::Answer::Yes);
    const auto r = qv::import::runBankDetailsImport(file("No,Name,Bank,Branch\n1,Moyo,12,345\n2,,7,7\n45,\"Dube\",\"3\",4\n600,Ncube,5,6\n"));
    commit();
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(bankOf("    1"), "12/345//OLD");
    EXPECT_EQ(bankOf("    2"), "9/9/ACNO/OLD");   // no surname: passed over
    EXPECT_EQ(bankOf("00045"), "3/4//OLD");
    EXPECT_TRUE(dialogs->saw(qv::import::createQuestion("600", "Ncube", "1")));
    EXPECT_EQ(bankOf("  600"), "5/6//");
    EXPECT_EQ(text("select M1NAME from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '  600'"), "Ncube");
    EXPECT_EQ(bankOf("    1", "XYZ"), "9/9/ACNO/OLD");
}

TEST_F(BankFilesTest, AccountNumbersFillTheAccountAndCreateUnknownEmployees)
{
    const auto r = qv::import::runAccountNumberImport(2, file("Accounts\nNo,Account\n1,6200112233,Moyo,T\n2,,Moyo,T\n701,99887766,,\n"));
    commit();
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(bankOf("    1"), "9/9/6200112233/");
    EXPECT_EQ(bankOf("    2"), "9/9/ACNO/OLD");   // an empty account leaves both as they were
    EXPECT_EQ(bankOf("  701"), "0/0/99887766/");
    EXPECT_EQ(text("select coalesce(trim(M1NAME), '') from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '  701'"), "");
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
}

TEST_F(BankFilesTest, BadFilesChangeNothing)
{
    const auto before = snapshot();
    struct Case {
        const char* name;
        bool account;
        QByteArray body;
    } cases[] = {
        {"bank not a number", false, "h\n1,Moyo,12,345\n2,Moyo,FNB,1\n"},
        {"branch not a number", false, "h\n1,Moyo,12,34-5\n"},
        {"bank empty", false, "h\n1,Moyo,,345\n"},
        {"employee twice", false, "h\n1,Moyo,12,345\n1,Moyo,13,345\n"},
        {"account over 15 characters", true, "h\nh\n1,1234567890123456,Moyo,T\n"},
        {"number too long", true, "h\nh\n123456,12,Moyo,T\n"},
    };
    for (const auto& c : cases) {
        const auto r = c.account ? qv::import::runAccountNumberImport(2, file(c.body)) : qv::import::runBankDetailsImport(file(c.body));
        commit();
        EXPECT_FALSE(r.committed) << c.name;
        EXPECT_FALSE(r.refused.isEmpty()) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
    }
    const auto r = qv::import::runBankDetailsImport(file("h\n1,Moyo,12,345\n2,Moyo,1,1\n"), nullptr, [](int line) {
        if (line == 3) throw qv::DbError(QStringLiteral("disk full"));
    });
    commit();
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(snapshot(), before);
}

} // namespace
