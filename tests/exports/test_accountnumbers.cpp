// The ledger account numbers of the journals: the save rules by record type, the refusals, the
// deletions limited to the company, and the account list spreadsheet byte for byte.
#include "exports/accountnumbers.h"

#include "support/company.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv::acnos;

namespace {

// Gives each test its own temporary company file holding two companies, ABC and XYZ, with
// identical codes. A save or deletion that forgot to filter on the company would therefore show up
// in XYZ's rows.
struct Accounts : ::testing::Test {
    qvtest::TempCompany company;
    // Bound to a member of `company`, so it must stay declared after it: members are initialised
    // in order of declaration.
    qv::Database& db = company.db();

    void SetUp() override
    {
        for (const char* comp : {"ABC", "XYZ"}) {
            db.exec("insert into qvcompany (c2comp, c2name, c2paydate) values (?, 'Abc Traders', '31/03/2025')", {comp});
            db.exec("insert into qvdepart (d7comp, d7dept, d7desc) values (?, '    12', 'Workshop')", {comp});
            db.exec("insert into qvallow (a1comp, a1allow, a1desc) values (?, 5, 'Housing')", {comp});
            db.exec("insert into qvallow (a1comp, a1allow, a1desc) values (?, 200, 'Gross Pay')", {comp});
            db.exec("insert into qvdedn (d1comp, d1dedn, d1desc) values (?, 200, 'Net Pay')", {comp});
            // The quotes in this description are there for the spreadsheet test, which expects
            // them doubled.
            db.exec("insert into qvdcomp (d6comp, d6code, d6desc) values (?, 90, 'Pension \"Co\"')", {comp});
            prepareAccounts(db, comp);
        }
    }
    // Returns the company's account rows as "cost|letter|code|account|description", in key order.
    // Cost centre and letter are trimmed but the account is not, so its padding to ten characters
    // stays visible, as in "      4000".
    QStringList accounts(const QString& comp)
    {
        QStringList out;
        QSqlQuery q = db.exec("select a2cost, a2ad, a2code, a2acnt, a2desc from qvacnt where a2comp = ? order by a2cost, a2ad, a2code", {comp});
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toString(), q.value(4).toString());
        return out;
    }
};

TEST_F(Accounts, PreparationWritesThePseudoDepartmentAndStandardAccounts)
{
    EXPECT_EQ(db.scalar("select d7desc from qvdepart where d7comp = 'ABC' and d7dept = 'One Ac'").toString().trimmed(), "Clearing Dept");
    EXPECT_EQ(db.scalar("select count(*) from qvacno where a4comp = 'ABC'").toInt(), 7);
    // The flag selects between the pseudo department and the real ones; a real department comes
    // back with its leading blanks.
    EXPECT_EQ(listedDepartments(db, "ABC", true), QStringList{"One Ac"});
    EXPECT_EQ(listedDepartments(db, "ABC", false), QStringList{"    12"});
}

TEST_F(Accounts, SaveRulesByRecordType)
{
    struct Case {
        AccountEntry e;
        QString error;
        QString row;   // the row written ("" none)
    };
    // The code given is not always the code stored: G with 7 and P with 0 both go to 200, and T
    // with 0 goes to 120 with its description "Tax" replaced by "PAYE". The first description is
    // cut to 20 characters. An empty department is accepted only when the last field is true, and
    // is then stored as "One Ac".
    const Case cases[] = {
        {{"12", QLatin1Char('A'), 5, "4000", "Housing account for all staff", false}, "", "12|A|5|      4000|Housing account for "},
        {{"12", QLatin1Char('G'), 7, "4100", "Gross", false}, "", "12|G|200|      4100|Gross"},
        {{"", QLatin1Char('P'), 0, "4200", "Net", true}, "", "One Ac|P|200|      4200|Net"},
        {{"", QLatin1Char('T'), 0, "4300", "Tax", true}, "", "One Ac|T|120|      4300|PAYE"},
        {{"99", QLatin1Char('A'), 5, "4000", "Nowhere", false}, "Please enter a valid Department", ""},
        {{"", QLatin1Char('A'), 5, "4000", "Nowhere", false}, "Please enter a valid Department", ""},
        {{"12", QLatin1Char('A'), 5, "", "No account", false}, "Please enter an Account Number", ""},
    };
    for (const Case& c : cases) {
        // Taken afresh for each case because rows saved by earlier cases stay in the table; a
        // refusal must leave exactly those.
        const QStringList before = accounts("ABC");
        EXPECT_EQ(saveAccount(db, "ABC", c.e), c.error) << c.e.desc.toStdString();
        if (c.row.isEmpty()) {
            EXPECT_EQ(accounts("ABC"), before);
        } else {
            EXPECT_TRUE(accounts("ABC").contains(c.row)) << accounts("ABC").join('\n').toStdString();
        }
    }
    EXPECT_TRUE(accounts("XYZ").isEmpty());
}

TEST_F(Accounts, DeletionsKeepOtherCompanies)
{
    for (const char* comp : {"ABC", "XYZ"}) ASSERT_EQ(saveAccount(db, comp, {"12", QLatin1Char('A'), 5, "4000", "Housing", false}), "");
    ASSERT_EQ(saveAccount(db, "ABC", {"", QLatin1Char('P'), 0, "4200", "Net", true}), "");
    // The key is the stored one: the entry saved with an empty department and code 0 is found
    // under "One Ac" and 200. The repeat must return false, as the row is gone.
    EXPECT_TRUE(deleteAccount(db, "ABC", "One Ac", QLatin1Char('P'), 200));
    EXPECT_FALSE(deleteAccount(db, "ABC", "One Ac", QLatin1Char('P'), 200));
    // Two rows were saved for ABC and one is already deleted, so the count returned is 1, not
    // XYZ's row as well.
    EXPECT_EQ(deleteAllAccounts(db, "ABC"), 1);
    EXPECT_TRUE(accounts("ABC").isEmpty());
    EXPECT_EQ(accounts("XYZ").size(), 1);
}

TEST_F(Accounts, RowsShowUnderTheirType)
{
    // Code 200 turns an allowance into gross (G) and a deduction into net pay (P); other codes
    // keep their letter, and the unknown letter X falls back to A.
    EXPECT_EQ(shownLetter(QLatin1Char('A'), 200), QLatin1Char('G'));
    EXPECT_EQ(shownLetter(QLatin1Char('D'), 200), QLatin1Char('P'));
    EXPECT_EQ(shownLetter(QLatin1Char('D'), 20), QLatin1Char('D'));
    EXPECT_EQ(shownLetter(QLatin1Char('X'), 20), QLatin1Char('A'));
    EXPECT_EQ(recordTypeText(QLatin1Char('C')), "Company Clearing (Cr)");
}

TEST_F(Accounts, AccountListSpreadsheetByteForByte)
{
    ASSERT_EQ(saveAccount(db, "ABC", {"12", QLatin1Char('A'), 5, "4000", "Housing", false}), "");
    ASSERT_EQ(saveAccount(db, "ABC", {"12", QLatin1Char('C'), 90, "4500", "Pension", false}), "");
    // Saved without a description, yet the sheet shows "PAYE" for it.
    ASSERT_EQ(saveAccount(db, "ABC", {"", QLatin1Char('T'), 0, "4300", "", true}), "");
    // The departments are printed in the order passed here, so "One Ac" precedes "    12".
    const QByteArray csv = accountListCsv(db, "ABC", {"One Ac", "    12"}, "V1", "31/03/2025 10:00");
    // Each line has nine quoted fields, the first one empty. A department gets a heading line of
    // its own before its accounts, and the payroll description of code 120 is a single blank, not
    // an empty field.
    const QByteArray expected =
        "\"\",\"Toskane\",\"V1\",\"Abc Traders\",\"Pay Date\",\"31/03/2025\",\"Run on\",\"31/03/2025 10:00\",\"Accounts by Cost Centre\"\r\n"
        "\"\",\"Cost\",\"Description\",\"Acnt Type\",\"Description\",\"Payroll Code\",\"Description\",\"Account\",\"Description\"\r\n"
        "\"\",\"One Ac\",\"Clearing Dept\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"\",\"One Ac\",\"Clearing Dept\",\"T\",\"PAYE\",\"120\",\" \",\"      4300\",\"PAYE\"\r\n"
        "\"\",\"    12\",\"Workshop\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"\",\"    12\",\"Workshop\",\"A\",\"Allowance\",\"5\",\"Housing\",\"      4000\",\"Housing\"\r\n"
        "\"\",\"    12\",\"Workshop\",\"C\",\"Company Clearing (Cr)\",\"90\",\"Pension \"\"Co\"\"\",\"      4500\",\"Pension\"\r\n"
        "\"\",\"3\",\"Cost Codes\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    EXPECT_EQ(csv, expected) << csv.toStdString();
}

} // namespace
