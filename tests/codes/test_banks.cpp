// Banks and branches: the bank list rebuilt for farming and other companies, reads of banks and
// branches, print marks, first bank and branch, and the tables of the bank transfer, on a database
// that holds a second company whose banks must stay.
#include "codes/banks.h"

#include "common/context.h"
#include "codes/companycodes.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

using codetest::ABC;
using codetest::OTHER;

// Runs the bank and branch functions for company ABC on a test database and compares the rows and
// shared values they leave behind. A test inserts rows beside the data module, puts its keys
// (m1bank, m1branch) or p7flag85 into the context from qv::ctx(), calls a function, then reads
// results such as foundflag from the same context or straight from the tables. Before each test
// the second company gets bank 1 with branch 1, low numbers that would turn up first wherever a
// query left out the company. Questions and messages go through dialogs, so an answer has to be
// set before the call that asks.
class BankTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        addBank(OTHER, 1, QStringLiteral("Other bank"));
        addBranch(OTHER, 1, 1, QStringLiteral("Other branch"));
    }
    void addBank(const QString& comp, int bank, const QString& name, const QVariantMap& extra = {})
    {
        // A map holds one value per column, so an entry in extra replaces the default of the same
        // name and the insert never names a column twice.
        QVariantMap cols{{"B3COMP", comp}, {"B3BANK", bank}, {"B3NAME", name}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            cols[it.key()] = it.value();
        insertRow(QStringLiteral("QVBNK"), cols);
    }
    void addBranch(const QString& comp, int bank, int branch, const QString& name, const QVariantMap& extra = {})
    {
        QVariantMap cols{{"B1COMP", comp}, {"B1BANK", bank}, {"B1BRANCH", branch}, {"B1NAME", name}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            cols[it.key()] = it.value();
        insertRow(QStringLiteral("QVBRANCH"), cols);
    }
    // Gives one string per bank, "number|name|BIC", sorted by number so that 14 comes after 9. A
    // null BIC leaves the last part empty, as in "1|Other bank|". The name is trimmed but the BIC
    // is not, so blanks stored after a BIC would fail a comparison.
    QStringList banks(const QString& comp)
    {
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select b3bank, b3name, b3bic from qvbnk where b3comp = ? order by b3bank"), {comp});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString().trimmed() + QLatin1Char('|')
                       + q.value(2).toString();
        return out;
    }
    // Same form as banks() without the BIC: "number|name" for one bank of one company, in branch
    // order. A bank without branches gives an empty list.
    QStringList branches(const QString& comp, int bank)
    {
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select b1branch, b1name from qvbranch where b1comp = ? and b1bank = ? order by b1branch"),
            {comp, bank});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString().trimmed();
        return out;
    }
};

// Listed in branch number order, because it is compared whole with the sorted result of
// branches().
const QStringList kBank1Branches{"1|Borrowdale", "2|Avondale", "3|Highlands", "4|Westgate",
                                 "5|First St", "6|Southerton", "7|Main St"};

TEST_F(BankTest, FarmingCompanyReset)
{
    // Y gives the shorter list of seven banks, numbered 4 to 9 and 14; the next test has N and
    // gets thirteen.
    qv::ctx().p7flag85 = QStringLiteral("Y");
    // Bank 3 is not in the list for Y. Its disappearance, together with branch 9, shows that the
    // reset removes the company's old rows and does not just add the defaults beside them.
    addBank(ABC, 3, QStringLiteral("Old bank"));
    addBranch(ABC, 3, 9, QStringLiteral("Old branch"));
    dialogs->answer(qv::Answer::Yes);
    EXPECT_TRUE(qv::f172resetbanks());
    EXPECT_EQ(dialogs->texts(), QStringList{"Are you sure you want to Reset Banks to the Default?"});
    EXPECT_EQ(banks(ABC), (QStringList{"4|Agribank|AGRZZWHAXXX", "5|CBZ|COBZZWHAXXX", "6|CABS|CABSZWHAXXX",
                                       "7|EcoBank|ECOCZWHXXXX", "8|Steward Bank|STBLZWHXXXX",
                                       "9|ZB BANK|ZBCOZWHXXXX", "14|POSB|PWSBZWHXXXX"}));
    for (int bank : {4, 5, 6, 7, 8, 9, 14})
        EXPECT_EQ(branches(ABC, bank), QStringList{"1|Head Office"}) << bank;
    EXPECT_EQ(branches(ABC, 1), kBank1Branches);   // bank 1's branches even without bank 1
    EXPECT_TRUE(branches(ABC, 3).isEmpty());
    // The other company keeps its bank and branch.
    EXPECT_EQ(banks(OTHER), QStringList{"1|Other bank|"});
    EXPECT_EQ(branches(OTHER, 1), QStringList{"1|Other branch"});
}

TEST_F(BankTest, OtherCompanyResetAndRefusal)
{
    qv::ctx().p7flag85 = QStringLiteral("N");
    // Refusing must leave the table as it was. ABC starts without banks here, so it must still
    // have none afterwards.
    dialogs->answer(qv::Answer::No);
    EXPECT_FALSE(qv::f172resetbanks());
    EXPECT_TRUE(banks(ABC).isEmpty());
    // Called directly, this fills the list without a Yes having been given.
    qv::f87startbanks();
    const QStringList all = banks(ABC);
    // An assertion that stops the test, because the indexes below would run past the end of a
    // shorter list. Thirteen rows end at bank 14 since number 13 is not used: index 9 is bank 10,
    // index 11 is bank 12 and index 12 is bank 14.
    ASSERT_EQ(all.size(), 13);
    EXPECT_EQ(all.first(), QStringLiteral("1|First Capital|BARCZWHXXXX"));
    EXPECT_EQ(all[1], QStringLiteral("2|Standard|SCBLZWHXXXX"));
    EXPECT_EQ(all[2], QStringLiteral("3|Stanbic|SBICZWHXXXX"));
    EXPECT_EQ(all[9], QStringLiteral("10|BancAbc|FMBZZWHXXXX"));
    EXPECT_EQ(all[11], QStringLiteral("12|NedBank|MBCAZWHXXXX"));
    EXPECT_EQ(all.last(), QStringLiteral("14|POSB|PWSBZWHXXXX"));
    EXPECT_EQ(branches(ABC, 1), kBank1Branches);   // and no Head Office
    EXPECT_EQ(branches(ABC, 2), QStringList{"1|Head Office"});
    EXPECT_EQ(banks(OTHER), QStringList{"1|Other bank|"});
}

TEST_F(BankTest, ReadBankSortLength)
{
    qv::Context& c = qv::ctx();
    addBank(ABC, 3, QStringLiteral("Stanbic"), {{"B3BIC", QStringLiteral("SBICZWHXXXX")}});
    addBank(ABC, 5, QStringLiteral("CBZ"));
    addBank(ABC, 6, QStringLiteral("CABS"), {{"B3SORTLENGTH", QStringLiteral("6")}});
    // Banks 3 and 5 have no stored B3SORTLENGTH and get the defaults 5 and 7, while bank 6 keeps
    // its stored 6. Bank 2 is not on file, so no length is set. The length is expected both as
    // text and as a number.
    struct Case {
        int bank;
        const char* found;
        const char* length;
        int len;
    } cases[] = {{3, "Y", "5", 5}, {5, "Y", "7", 7}, {6, "Y", "6", 6}, {2, "N", "", 0}};
    for (const Case& k : cases) {
        // Cleared in each round so that the length of the bank before cannot pass for the result
        // of this one.
        c.banksortlength.clear();
        c.banksortlen = 0;
        c.m1bank = k.bank;
        qv::f80readbank();
        EXPECT_EQ(c.foundflag, QString::fromUtf8(k.found)) << k.bank;
        EXPECT_EQ(c.banksortlength, QString::fromUtf8(k.length)) << k.bank;
        EXPECT_EQ(c.banksortlen, k.len) << k.bank;
    }
    // Reads a bank that exists first, so that the context holds a name which the failed read of
    // bank 1 then has to clear.
    c.m1bank = 3;
    qv::f80readbank();
    EXPECT_EQ(c.bankbic, QStringLiteral("SBICZWHXXXX"));
    c.m1bank = 1;   // only the other company has bank 1
    qv::f80readbank();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    EXPECT_TRUE(c.bankname.isEmpty());
}

TEST_F(BankTest, ReadBranch)
{
    qv::Context& c = qv::ctx();
    addBank(ABC, 5, QStringLiteral("CBZ"));
    addBank(ABC, 6, QStringLiteral("CABS"));
    // The sort code 6101 gives the prefix 610, its first three characters. The sort code AB of the
    // next branch gives an empty prefix.
    addBranch(ABC, 5, 12, QStringLiteral("Avondale"), {{"B1ACNT", QStringLiteral("12345678")}, {"B1SORTCODE", QStringLiteral("6101")},
                                                       {"B1BRANCHNO", QStringLiteral("012")}});
    addBranch(ABC, 6, 1, QStringLiteral("Harare"), {{"B1SORTCODE", QStringLiteral("AB")}});
    c.m1bank = 5;
    c.m1branch = 12;
    qv::f90readbranch();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.branchname, QStringLiteral("Avondale"));
    EXPECT_EQ(c.branchlongacnt, QStringLiteral("12345678"));   // the short account when no long one
    EXPECT_EQ(c.sortprefix, QStringLiteral("610"));
    EXPECT_EQ(c.branchcode3, QStringLiteral("12"));
    EXPECT_EQ(c.branchno, QStringLiteral("012"));
    c.m1bank = 6;
    c.m1branch = 1;
    qv::f90readbranch();
    EXPECT_EQ(c.sortprefix, QString());
    // This branch has no account, so the field must come out empty although the branch read before
    // it had one.
    EXPECT_TRUE(c.branchacnt.isEmpty());
    // A branch that is not on file keeps nothing of the branch read before it.
    c.m1bank = 5;
    c.m1branch = 99;
    qv::f90readbranch();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    for (const QString& v : {c.branchname, c.branchacnt, c.branchlongacnt, c.branchno, c.branchcode3, c.sortprefix})
        EXPECT_TRUE(v.isEmpty()) << v.toStdString();
    c.m1bank = 1;   // the other company's branch is not this company's
    c.m1branch = 1;
    qv::f90readbranch();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
}

TEST_F(BankTest, PrintMarksAndFirstBank)
{
    qv::Context& c = qv::ctx();
    addBank(ABC, 5, QStringLiteral("CBZ"), {{"B3PRINT", QStringLiteral("Y")}});
    addBank(ABC, 6, QStringLiteral("CABS"), {{"B3PRINT", QStringLiteral("Y")}});
    addBranch(ABC, 5, 3, QStringLiteral("Avondale"));
    // Opened after the inserts, so that the open table includes both banks.
    qv::dm().qvbnktbl.open();
    qv::f82bankprint();
    // Both banks started with Y, so a count of two shows that f82bankprint reset the marks of the
    // whole company. f83bankflag then marks just the bank in m1bank.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvbnk where b3comp = ? and b3print = 'N'"), {ABC}).toInt(), 2);
    c.m1bank = 6;
    qv::f83bankflag();
    EXPECT_EQ(scalar(QStringLiteral("select b3print from qvbnk where b3comp = ? and b3bank = 6"), {ABC}).toString(), "Y");
    // The other company's mark was never filled in. It must still be empty here, where a reset
    // across companies would have left N.
    EXPECT_EQ(scalar(QStringLiteral("select b3print from qvbnk where b3comp = ? and b3bank = 1"), {OTHER}).toString(), QString());
    // Moves m1bank from 6 to 5, the company's lowest bank, and reads that bank's branch as well.
    // Without the company in the search the answer would be bank 1, branch 1 of the other company.
    qv::f98firstbank();
    EXPECT_EQ(c.firstbank, 5);
    EXPECT_EQ(c.firstbranch, 3);
    EXPECT_EQ(c.m1bank, 5);
    EXPECT_EQ(c.branchname, QStringLiteral("Avondale"));
}

TEST_F(BankTest, TransferTables)
{
    qv::Context& c = qv::ctx();
    addBank(ABC, 5, QStringLiteral("CBZ"), {{"B3BNUMBER", QStringLiteral("3")}});
    // 150 is the highest bank or branch number the tables accept; the next test shows 151 refused.
    // The tables are indexed by the numbers themselves, so two banks give a count of 2 but sit in
    // slots 5 and 150.
    addBank(ABC, 150, QStringLiteral("Last"), {{"B3BNUMBER", QStringLiteral("9")}});
    addBranch(ABC, 5, 150, QStringLiteral("Far"), {{"B1SORTCODE", QStringLiteral("6150")}});
    // Uses bank 5, a number ABC also has, so that nothing but the company keeps this sort code out
    // of slot [5][7].
    addBranch(OTHER, 5, 7, QStringLiteral("Other"), {{"B1SORTCODE", QStringLiteral("9999")}});
    EXPECT_TRUE(qv::f185storebanks());
    EXPECT_EQ(c.bankloadstate, QStringLiteral("Y"));
    EXPECT_EQ(c.bankcount, 2);
    EXPECT_EQ(c.banknumbers[5], QStringLiteral("3"));
    EXPECT_EQ(c.banknumbers[150], QStringLiteral("9"));
    EXPECT_EQ(c.branchsortcodes[5][150], QStringLiteral("6150"));
    EXPECT_TRUE(c.branchsortcodes[5][7].isEmpty());
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(BankTest, TransferTablesRefuseCodesTheyCannotHold)
{
    qv::Context& c = qv::ctx();
    // Bank 151 ends with state N, and branch 151 under a valid bank ends with state B. A full load
    // gives Y.
    struct Case {
        int bank, branch;
        const char* state;
    } cases[] = {{151, 1, "N"}, {5, 151, "B"}};
    for (const Case& k : cases) {
        exec(QStringLiteral("delete from qvbnk where b3comp = ?"), {ABC});
        exec(QStringLiteral("delete from qvbranch where b1comp = ?"), {ABC});
        // The rows were deleted beside the data module, so the tables are closed to make the next
        // load read them afresh.
        qv::dm().qvbnktbl.close();
        qv::dm().qvbranchtbl.close();
        // A valid bank with a number below the refused one. If the load filled slots until it met
        // the bad row, bank 4 would stay behind, which is what the checks at the end of the round
        // rule out.
        addBank(ABC, 4, QStringLiteral("Agribank"), {{"B3BNUMBER", QStringLiteral("2")}});
        addBranch(ABC, 4, 1, QStringLiteral("Head Office"), {{"B1SORTCODE", QStringLiteral("1111")}});
        addBank(ABC, k.bank, QStringLiteral("Big"));
        addBranch(ABC, k.bank, k.branch, QStringLiteral("Far"));
        // Emptied so that the count of one message below belongs to this round alone.
        dialogs->clear();
        EXPECT_FALSE(qv::f185storebanks()) << k.bank << "/" << k.branch;
        EXPECT_EQ(c.bankloadstate, QString::fromUtf8(k.state));
        EXPECT_EQ(dialogs->texts().size(), 1);
        // The message has to name the number that does not fit, which is 151 as a bank in the
        // first round and as a branch in the second.
        EXPECT_TRUE(dialogs->last().contains(QStringLiteral("151")));
        // Nothing half-loaded.
        EXPECT_EQ(c.bankcount, 0);
        EXPECT_TRUE(c.banknumbers[4].isEmpty());
        EXPECT_TRUE(c.branchsortcodes[4][1].isEmpty());
    }
}

} // namespace
