// Ledger accounts and the shapes of an employee's bank account number: the cases of each bank
// file layout, and account numbers too long for their layout refused without anything cut.
#include "codes/ledgeraccounts.h"

#include "common/context.h"
#include "codes/companycodes.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

using codetest::ABC;

// Gives each test an employee in the context, because a refused account number is reported with
// the employee's number and name. Account functions take their input from the context and leave
// their results there, while their messages are caught in dialogs.
class AccountTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        qv::Context& c = qv::ctx();
        c.m1number = QStringLiteral("   12");
        c.m1name = QStringLiteral("Moyo");
    }
};

// c93combineacnt joins m1acno and m1acnoxtra, drops hyphens and blanks, and fills acncombined with
// zeros on the left: "12-34 56" and "7" become 1234567, then 16 characters for layout 2 or 20 for
// layouts 1 and 4. An empty number is not refused but becomes all zeros.
TEST_F(AccountTest, CombinedAccountPerLayout)
{
    struct Case {
        const char* acno;
        const char* xtra;
        int layout;
        const char* joined;
        const char* combined;
    } cases[] = {
        {"12-34 56", "7", 2, "1234567", "0000000001234567"},
        {"12-34 56", "7", 4, "1234567", "00000000000001234567"},
        {"12-34 56", "7", 1, "1234567", "00000000000001234567"},
        {"1234567890123456", "", 2, "1234567890123456", "1234567890123456"},   // exactly the width
        {"", "", 3, "", "0000000000000000"},
    };
    qv::Context& c = qv::ctx();
    for (const Case& k : cases) {
        // Both parts are set again for every case, because the call writes the joined number back
        // into m1acno.
        c.m1acno = QString::fromUtf8(k.acno);
        c.m1acnoxtra = QString::fromUtf8(k.xtra);
        c.bankformat = k.layout;
        EXPECT_TRUE(qv::c93combineacnt()) << k.acno << " " << k.layout;
        EXPECT_EQ(c.m1acno, QString::fromUtf8(k.joined)) << k.layout;
        EXPECT_EQ(c.m1acnt, QString::fromUtf8(k.joined)) << k.layout;
        EXPECT_EQ(c.acncombined, QString::fromUtf8(k.combined)) << k.layout;
    }
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

// c94acnt15 pads a different field per layout. Layout 3 leaves m1acnt alone and puts 15 characters
// in m1acno: "1234 5678" gives seven zeros and 12345678. Layouts 1 and 2 pad m1acnt itself to 20
// and leave m1acno. Note that layout 2 is 20 wide here but 16 wide in c93combineacnt.
TEST_F(AccountTest, ZeroPaddedAccountPerLayout)
{
    struct Case {
        const char* acnt;
        int layout;
        const char* acno;     // expected m1acno ("" = unchanged marker "keep")
        const char* acntOut;  // expected m1acnt
    } cases[] = {
        {"1234 5678", 3, "000000012345678", "1234 5678"},
        {"1234 5678", 1, "keep", "00000000000012345678"},
        {"123456789012345", 3, "123456789012345", "123456789012345"},
        {"", 2, "keep", "00000000000000000000"},
    };
    qv::Context& c = qv::ctx();
    for (const Case& k : cases) {
        // A marker that no account number can equal, so a case can tell that m1acno was not
        // written.
        c.m1acno = QStringLiteral("keep");
        c.m1acnt = QString::fromUtf8(k.acnt);
        c.bankformat = k.layout;
        EXPECT_TRUE(qv::c94acnt15()) << k.acnt << " " << k.layout;
        EXPECT_EQ(c.m1acno, QString::fromUtf8(k.acno)) << k.acnt << " " << k.layout;
        EXPECT_EQ(c.m1acnt, QString::fromUtf8(k.acntOut)) << k.acnt << " " << k.layout;
        // worktext receives whichever of the two fields was padded.
        EXPECT_EQ(c.worktext, k.layout == 3 ? c.m1acno : c.m1acnt);
    }
}

TEST_F(AccountTest, AccountsTooLongAreRefusedNamingTheEmployee)
{
    qv::Context& c = qv::ctx();
    // Joined number of 17 characters for a 16-character layout.
    c.m1acno = QStringLiteral("1234-5678-9012-345");
    c.m1acnoxtra = QStringLiteral("67");
    c.bankformat = 2;
    EXPECT_FALSE(qv::c93combineacnt());
    // A refusal leaves the input as typed, hyphens included, which lets the same number be tried
    // again below with another layout.
    EXPECT_EQ(c.m1acno, QStringLiteral("1234-5678-9012-345"));
    EXPECT_TRUE(c.acncombined.isEmpty());
    // An assertion that stops the test, since last() is read next and needs a message to be there.
    ASSERT_EQ(dialogs->texts().size(), 1);
    // The message quotes the joined number, 15 digits plus the 2 extra ones, and not the text as
    // typed. The width it gives is that of the layout.
    EXPECT_EQ(dialogs->last(), qv::accountTooLongText(QStringLiteral("12345678901234567"), 16));
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("12 Moyo")));
    EXPECT_EQ(c.msgtext, dialogs->last());
    // The same fits layout 4 (20 characters).
    c.bankformat = 4;
    // 17 digits in 20 places leave room for three zeros in front.
    EXPECT_TRUE(qv::c93combineacnt());
    EXPECT_EQ(c.acncombined, QStringLiteral("00012345678901234567"));

    // Sixteen digits for layout 3 (15 characters).
    dialogs->clear();
    c.m1acno = QStringLiteral("keep");
    c.m1acnt = QStringLiteral("1234567890123456");
    c.bankformat = 3;
    EXPECT_FALSE(qv::c94acnt15());
    EXPECT_EQ(c.m1acno, QStringLiteral("keep"));
    EXPECT_EQ(c.m1acnt, QStringLiteral("1234567890123456"));
    EXPECT_TRUE(c.worktext.isEmpty());
    EXPECT_EQ(dialogs->texts().size(), 1);
    // 21 digits, one more than the 20 places of layout 1.
    c.m1acnt = QStringLiteral("123456789012345678901");
    c.bankformat = 1;
    EXPECT_FALSE(qv::c94acnt15());
    EXPECT_EQ(c.m1acnt, QStringLiteral("123456789012345678901"));
}

TEST_F(AccountTest, WriteAccountNumberNeverCut)
{
    qv::Context& c = qv::ctx();
    addEmployee(ABC, QStringLiteral("   12"), {{"M1ACNO", QStringLiteral("111")}});
    qv::Table& m = qv::dm().qvmastertbl.ensureOpen();
    // c95writeacno writes to the record the master table stands on, so the table has to be open
    // and positioned on the employee first. The number is matched with its leading blanks.
    ASSERT_TRUE(m.locate(QStringLiteral("m1comp;m1number"), {ABC, QStringLiteral("   12")}));
    c.m1acno = QStringLiteral("12345678901234567890");
    EXPECT_FALSE(qv::c95writeacno());
    // The refused number of 20 characters leaves the stored 111 as it was; the limit of this
    // column is 15.
    EXPECT_EQ(masterText(QStringLiteral("m1acno"), ABC, QStringLiteral("   12")), QStringLiteral("111"));
    EXPECT_EQ(dialogs->last(), qv::accountTooLongText(c.m1acno, 15));
    // Sixteen characters of which the first is a blank: the number itself fits.
    c.m1acno = QStringLiteral(" 123456789012345");
    // The length is measured after trimming, and the trimmed number is what gets stored.
    EXPECT_TRUE(qv::c95writeacno());
    EXPECT_EQ(masterText(QStringLiteral("m1acno"), ABC, QStringLiteral("   12")), QStringLiteral("123456789012345"));
    c.m1acno = QStringLiteral("987");
    EXPECT_TRUE(qv::c95writeacno());
    EXPECT_EQ(masterText(QStringLiteral("m1acno"), ABC, QStringLiteral("   12")), QStringLiteral("987"));
}

// The key is exactly 15 characters: 18 digits keep their first 15, and 10 digits get five blanks
// on the right. Unlike the functions above it cuts without refusing, so two long numbers with the
// same first 15 characters share a key.
TEST_F(AccountTest, IndexKey)
{
    qv::Context& c = qv::ctx();
    c.acnotext = QStringLiteral("123456789012345678");
    qv::c89acnt15();
    EXPECT_EQ(c.acnokey, QStringLiteral("123456789012345"));
    c.acnotext = QStringLiteral("1234567890");
    qv::c89acnt15();
    EXPECT_EQ(c.acnokey, QStringLiteral("1234567890     "));
}

TEST_F(AccountTest, StandardLedgerAccountsRestored)
{
    // One standard account exists already under a changed description, and the same account exists
    // in company AAA. The first must be put back to Net Pay, the second left alone.
    insertRow(QStringLiteral("QVACNO"), {{"A4COMP", ABC}, {"A4ACNT", QStringLiteral("     11120")}, {"A4DESC", QStringLiteral("Wages paid")}});
    insertRow(QStringLiteral("QVACNO"), {{"A4COMP", QStringLiteral("AAA")}, {"A4ACNT", QStringLiteral("     11120")}, {"A4DESC", QStringLiteral("Mine")}});
    qv::c80stdacnos();
    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select a4acnt, a4desc from qvacno where a4comp = ? order by a4acnt"), {ABC});
    QStringList rows;
    // Only blanks at the end are removed from the account, because the five in front belong to the
    // stored code, which is right-justified in ten characters.
    while (q.next())
        rows << q.value(0).toString().replace(QRegularExpression(QStringLiteral(" +$")), QString()) + QLatin1Char('|') + q.value(1).toString().trimmed();
    // The full list is compared, so 11120 appearing once also proves that the existing row was
    // replaced and not doubled.
    EXPECT_EQ(rows, (QStringList{"     11110|Gross Salary", "     11111|Sundry Allowances", "     11112|Sundry Deductions",
                                 "     11113|Sundry Company Debit", "     11114|Other Company Credit",
                                 "     11115|Sundry PAYE", "     11120|Net Pay"}));
    EXPECT_EQ(scalar(QStringLiteral("select a4desc from qvacno where a4comp = 'AAA'")).toString().trimmed(), QStringLiteral("Mine"));
}

// The look-up matches cost centre, kind and code together, taken from m1cost, codekind and
// allowcode. A hit copies the row into the a2 fields and sets foundflag to Y.
TEST_F(AccountTest, LedgerAccountOfCostCentreAndCode)
{
    qv::Context& c = qv::ctx();
    insertRow(QStringLiteral("QVACNT"), {{"A2COMP", ABC}, {"A2COST", QStringLiteral("One Ac")}, {"A2AD", QStringLiteral("A")},
                                         {"A2CODE", 5}, {"A2ACNT", QStringLiteral("4100")}, {"A2DESC", QStringLiteral("Overtime")},
                                         {"A2EACH", QStringLiteral("Y")}});
    c.m1cost = QStringLiteral("One Ac");
    c.codekind = QStringLiteral("A");
    c.allowcode = 5;
    qv::f179locateacnt();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.a2acnt, QStringLiteral("4100"));
    EXPECT_EQ(c.a2desc, QStringLiteral("Overtime"));
    EXPECT_EQ(c.a2each, QStringLiteral("Y"));
    // Only the kind differs from the stored row, which is enough for a miss. The a2 fields are not
    // checked after it, so rely on foundflag before using them.
    c.codekind = QStringLiteral("D");
    qv::f179locateacnt();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
}

} // namespace
