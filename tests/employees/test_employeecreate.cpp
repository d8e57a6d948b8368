// Creation of employees: the defaults of a full record and of a basic record, and the offer to
// create a number that is not on file, with a second company in the same file left alone.
#include "employees/employeecreate.h"

#include "common/context.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

// Fixture that fills the context with the values a new ABC employee is built from. A test adds the
// number and name, calls a creation routine and reads the rows back. Tests may overwrite any of
// these values, as SetUp sets them again each time.
class CreateTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        // Both master tables lose their filters, so lookups start from all rows.
        for (qv::Table* t : {&qv::dm().qvpmastertbl, &qv::dm().qvmastertbl}) {
            t->setFiltered(false);
            t->setFilter(QString());
        }
        // XYZ holds number 12 in both forms, with spaces and with zeros. A lookup that ignored the
        // company would stop at "   12" here and never reach ABC's "00012".
        addEmployee(QStringLiteral("XYZ"), QStringLiteral("   12"));
        addEmployee(QStringLiteral("XYZ"), QStringLiteral("00012"));
        otherBefore = masterRow(QStringLiteral("XYZ"), QStringLiteral("   12"));
        qv::Context& c = qv::ctx();
        c.m1ppt = QStringLiteral("  1");
        c.c7ppt = QStringLiteral("  1");
        c.m1cost = QStringLiteral("ADMIN");
        c.m1grade = QStringLiteral("  WGR1");
        c.m1absent = QStringLiteral("N");
        c.m1current = QStringLiteral("Y");
        c.m1sex = QStringLiteral("F");
        c.p7flag83 = QStringLiteral("T");
        c.c2nec = QStringLiteral("AGR");
        // Dates are text in day/month/year order; the birth date is what the age check in the
        // basic record test rests on.
        c.d3start = QStringLiteral("01/03/2024");
        c.d3birth = QStringLiteral("15/06/1980");
        c.c2f6 = QStringLiteral("N");
        c.c3finalfds = QStringLiteral("N");
    }
    void TearDown() override
    {
        // Checks after every test that creation for ABC changed nothing in this XYZ row and wrote
        // no pay master row for XYZ.
        EXPECT_EQ(masterRow(QStringLiteral("XYZ"), QStringLiteral("   12")), otherBefore);
        EXPECT_TRUE(pmasterRows(QStringLiteral("XYZ")).isEmpty());
        EmployeeTest::TearDown();
    }
    QStringList otherBefore;
};

TEST_F(CreateTest, FullRecordDefaults)
{
    // The first three fields are inputs, the last three the expected results. The inputs change
    // together: "Y", "Y", 0 gives 0 days, member "Y" and deduction "N", while "N", "N", 2.5 gives
    // 22 days, "N" and "Y".
    struct Case {
        const char* p7flag85;
        const char* automed;
        double fune;
        double days;
        const char* medmember;
        const char* deductfun;
    } cases[] = {{"Y", "Y", 0, 0, "Y", "N"}, {"N", "N", 2.5, 22, "N", "Y"}};
    int n = 0;
    for (const Case& k : cases) {
        qv::Context& c = qv::ctx();
        // Gives "    1" and then "    2", so each case creates its own employee instead of meeting
        // the one before.
        c.m1number = QString::number(++n).rightJustified(5, QLatin1Char(' '));
        c.m1name = QStringLiteral("Moyo");
        c.m1first = QStringLiteral("Tendai");
        c.p7flag85 = QString::fromUtf8(k.p7flag85);
        c.c2automedaid = QString::fromUtf8(k.automed);
        c.p7fune = k.fune;
        c.lveallow = 3.5;
        qv::f25createmaster();
        // Copied after the call, so the queries below use the number as creation left it.
        const QString num = c.m1number;
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select M1DAYS from QVMASTER where M1COMP = 'ABC' and M1NUMBER = ?"), {num}).toDouble(), k.days);
        EXPECT_EQ(masterText(QStringLiteral("M1MEDMEMBER"), QStringLiteral("ABC"), num), QString::fromUtf8(k.medmember));
        EXPECT_EQ(masterText(QStringLiteral("M1DEDUCTFUN"), QStringLiteral("ABC"), num), QString::fromUtf8(k.deductfun));
        EXPECT_EQ(masterText(QStringLiteral("M1TAXIND"), QStringLiteral("ABC"), num), QStringLiteral("A"));
        EXPECT_EQ(masterText(QStringLiteral("M1MEDAID"), QStringLiteral("ABC"), num), QStringLiteral("CIM"));
        EXPECT_EQ(masterText(QStringLiteral("M1PMETHOD"), QStringLiteral("ABC"), num), QStringLiteral("T"));
        EXPECT_EQ(masterText(QStringLiteral("M1NEC"), QStringLiteral("ABC"), num), QStringLiteral("AGR"));
        EXPECT_EQ(masterText(QStringLiteral("M1BANK"), QStringLiteral("ABC"), num), QStringLiteral("1"));
        EXPECT_EQ(masterText(QStringLiteral("M1SEX"), QStringLiteral("ABC"), num), QStringLiteral("F"));
        // The leave allowance goes to QVMONEY, so a full record covers more than the master row.
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select M2LVEALLOW from QVMONEY where M2COMP = 'ABC' and M2NUMBER = ?"), {num}).toDouble(), 3.5);
        EXPECT_EQ(c.anystaff, QStringLiteral("Y"));
    }
}

// The 40-character surname is cut to a different length in each file: 30 in QVMASTER, ending in
// "abcd", and 25 in QVPMASTER, ending in "Y".
TEST_F(CreateTest, BasicRecordCutsNamesAndWritesPayMasterAndDates)
{
    qv::Context& c = qv::ctx();
    c.m1number = QStringLiteral("   40");
    c.m1name = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");   // 40 characters
    c.m1first = QStringLiteral("Tendai");
    c.c2country = QStringLiteral("Ken");
    // By this pay date the birthday of 15/06 has not come round, so the age is 2024 - 1980 - 1 =
    // 43.
    c.c2paydate = QStringLiteral("31/03/2024");
    qv::b36newman();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(masterText(QStringLiteral("M1NAME"), QStringLiteral("ABC"), QStringLiteral("   40")),
              QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcd"));
    EXPECT_EQ(scalar(QStringLiteral("select P5NAME from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '   40'")).toString().trimmed(),
              QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    EXPECT_EQ(masterText(QStringLiteral("M1BLIND"), QStringLiteral("ABC"), QStringLiteral("   40")), QStringLiteral("Y"));
    // The context says "F" from SetUp, yet the basic record stores "M": it does not take the sex
    // from there, unlike the full record.
    EXPECT_EQ(masterText(QStringLiteral("M1SEX"), QStringLiteral("ABC"), QStringLiteral("   40")), QStringLiteral("M"));
    EXPECT_EQ(scalar(QStringLiteral("select D3AGE from QVDATES where D3COMP = 'ABC' and D3NUMBER = '   40'")).toInt(), 43);

    // A second call for an employee already on file leaves the row as it is.
    const QStringList before = masterRow(QStringLiteral("ABC"), QStringLiteral("   40"));
    // Name and country both differ from the first call, so an overwrite would show in the
    // comparison of the whole row.
    c.m1name = QStringLiteral("Changed");
    c.c2country = QStringLiteral("Zim");
    qv::b36newman();
    EXPECT_EQ(masterRow(QStringLiteral("ABC"), QStringLiteral("   40")), before);
}

// A basic record is paid through this company's first bank and branch, whatever an earlier company
// left in the defaults; a company without banks gives 0 and 0.
TEST_F(CreateTest, BasicRecordTakesTheCompanysFirstBankAndBranch)
{
    qv::Context& c = qv::ctx();
    // XYZ has bank 1 and branch 1, so a search without the company would give 1 and 1 instead of 0
    // and 0.
    insertRow(QStringLiteral("QVBNK"), {{"B3COMP", "XYZ"}, {"B3BANK", 1}, {"B3NAME", "Other"}});
    insertRow(QStringLiteral("QVBRANCH"), {{"B1COMP", "XYZ"}, {"B1BANK", 1}, {"B1BRANCH", 1}, {"B1NAME", "Other"}});
    c.firstbank = 77;   // left over from another company
    c.firstbranch = 88;
    c.m1number = QStringLiteral("   41");
    c.m1name = QStringLiteral("Moyo");
    qv::b36newman();
    // 0 shows that the old 77 was replaced even though no bank was found; keeping it would pay the
    // employee through another company's bank.
    EXPECT_EQ(masterText(QStringLiteral("M1BANK"), QStringLiteral("ABC"), QStringLiteral("   41")), QStringLiteral("0"));
    EXPECT_EQ(masterText(QStringLiteral("M1BRANCH"), QStringLiteral("ABC"), QStringLiteral("   41")), QStringLiteral("0"));

    // Bank 9 is inserted before bank 5, and 5 is expected: first means the lowest number, not the
    // oldest row. Branch 3 is then the lowest within bank 5.
    insertRow(QStringLiteral("QVBNK"), {{"B3COMP", "ABC"}, {"B3BANK", 9}, {"B3NAME", "Stanbic"}});
    insertRow(QStringLiteral("QVBNK"), {{"B3COMP", "ABC"}, {"B3BANK", 5}, {"B3NAME", "CBZ"}});
    insertRow(QStringLiteral("QVBRANCH"), {{"B1COMP", "ABC"}, {"B1BANK", 5}, {"B1BRANCH", 3}, {"B1NAME", "Avondale"}});
    insertRow(QStringLiteral("QVBRANCH"), {{"B1COMP", "ABC"}, {"B1BANK", 5}, {"B1BRANCH", 7}, {"B1NAME", "Borrowdale"}});
    // The call above may have left these tables open without the new rows; closing them makes the
    // next call read again.
    qv::dm().qvbnktbl.close();
    qv::dm().qvbranchtbl.close();
    c.m1number = QStringLiteral("   42");
    c.m1name = QStringLiteral("Banda");
    qv::b36newman();
    EXPECT_EQ(masterText(QStringLiteral("M1BANK"), QStringLiteral("ABC"), QStringLiteral("   42")), QStringLiteral("5"));
    EXPECT_EQ(masterText(QStringLiteral("M1BRANCH"), QStringLiteral("ABC"), QStringLiteral("   42")), QStringLiteral("3"));
    // The choice is also left in the context as numbers, in step with what was stored.
    EXPECT_EQ(c.m1bank, 5);
    EXPECT_EQ(c.m1branch, 3);

    // An employee already on file keeps his bank.
    exec(QStringLiteral("update QVMASTER set M1BANK = 9, M1BRANCH = 1 where M1COMP = 'ABC' and M1NUMBER = '   42'"));
    // The number is still 42, so the row is found. Its bank 9 stays, although the company's first
    // bank is 5.
    qv::b36newman();
    EXPECT_EQ(masterText(QStringLiteral("M1BANK"), QStringLiteral("ABC"), QStringLiteral("   42")), QStringLiteral("9"));
}

TEST_F(CreateTest, OfferToCreateANumberNotOnFile)
{
    qv::Context& c = qv::ctx();
    // Stored as 00012: found by the leading-zero retry, no question.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("00012"));
    addDates(QStringLiteral("ABC"), QStringLiteral("00012"), QStringLiteral("01/01/1980"), QStringLiteral("01/01/2020"));
    // The space form is not on file for ABC. The retry with zeros finds "00012", and m1number is
    // changed to that form so that later steps use the stored key.
    c.m1number = QStringLiteral("   12");
    c.m1name = QStringLiteral("Moyo");
    qv::b232rightman();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.m1number, QStringLiteral("00012"));
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm).isEmpty());

    // 13 is not on file in any form: the question names the last form tried; No declines.
    c.m1number = QStringLiteral("   13");
    c.m1name = QStringLiteral("Banda");
    // The answer is queued before the call, because the question is asked and answered inside
    // b232rightman.
    dialogs->answer(qv::Answer::No);
    qv::b232rightman();
    // "E" means that no employee may be used: the user declined, and no row was written.
    EXPECT_EQ(c.foundflag, QStringLiteral("E"));
    // The pay point keeps its padding, "  1", which accounts for the three spaces after "ppt".
    EXPECT_TRUE(dialogs->saw(QStringLiteral(
        "Employee 00013 named Banda ppt   1 not on file - Would you like to Create a Basic Employee Record? ")));
    EXPECT_TRUE(masterRow(QStringLiteral("ABC"), QStringLiteral("00013")).isEmpty());

    // Yes creates employee 00013.
    c.m1number = QStringLiteral("   13");
    // Starting again from the space form, "Yes" creates the employee under the zero form named in
    // the question, not under the number first given.
    dialogs->answer(qv::Answer::Yes);
    qv::b232rightman();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(masterText(QStringLiteral("M1NAME"), QStringLiteral("ABC"), QStringLiteral("00013")), QStringLiteral("Banda"));

    // No surname: nothing is looked up.
    c.m1number = QStringLiteral("   14");
    // A number without a surname gives "E", the same flag as a declined offer.
    c.m1name.clear();
    qv::b232rightman();
    EXPECT_EQ(c.foundflag, QStringLiteral("E"));
    // With number and surname both empty the flag is "N", not "E", so the empty number decides
    // before the missing surname.
    c.m1number.clear();
    qv::b232rightman();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
}

} // namespace
