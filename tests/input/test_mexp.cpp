// Medical expenses on a real company database: the stored key, the semester and currency rules,
// and the save and delete, each with the pay-generated flag and refused under enquiry access.
#include "input/mexp.h"

#include "common/context.h"
#include "payroll/payrolltest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Checks medical expenses from the pure key, period, semester and currency rules to the rows
// stored in qvmedexp. The fixture prepares one employee and a pay-generated flag at Y, both in
// qvparam and in the context. Each database test then saves or deletes through the public calls,
// commits, and reads the tables back by SQL. A save answers with an empty string, or with the name
// of the entry field at fault, and a delete with true or false. A successful change turns the
// stored flag to N, while a refusal leaves rows and flag alone.
TEST(MedicalExpenseRules, ReferencePeriodsSemesterAndCurrency)
{
    // The reference is right-justified to 12 characters, so 1234 gets eight leading spaces; a
    // longer one keeps its first 12.
    EXPECT_EQ(mexpRefer(QStringLiteral("1234")), QStringLiteral("        1234"));
    EXPECT_EQ(mexpRefer(QStringLiteral("ABCDEFGHIJKLMN")), QStringLiteral("ABCDEFGHIJKL"));
    // The list runs from 1 to one past the given period: 5 gives up to 6, and 0 still gives 1.
    EXPECT_EQ(mexpPeriods(5), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(mexpPeriods(0), QStringList{"1"});
    struct Sem {
        int year, month, sem;
    };
    // The change of semester depends on the year: after July in 2023, after March in 2024, while
    // October 2025 is still in the first.
    for (const Sem& s : {Sem{2024, 4, 2}, Sem{2024, 3, 1}, Sem{2023, 8, 2}, Sem{2023, 7, 1}, Sem{2022, 12, 2}, Sem{2025, 10, 1}})
        EXPECT_EQ(mexpSemester(s.year, s.month), s.sem) << s.year << "/" << s.month;
    // An expense's own letter wins; the second argument counts only when the first is empty. The
    // letter N means US$ as the first argument but ZWG as the second.
    EXPECT_EQ(mexpCurrencyText(QString(), QStringLiteral("A")), "US$");
    EXPECT_EQ(mexpCurrencyText(QString(), QStringLiteral("N")), "ZWG");
    EXPECT_EQ(mexpCurrencyText(QStringLiteral("R"), QStringLiteral("A")), "ZWG");
    EXPECT_EQ(mexpCurrencyText(QStringLiteral("N"), QStringLiteral("N")), "US$");
    EXPECT_EQ(mexpCurrencyLetter(QStringLiteral("US$")), "N");
    EXPECT_EQ(mexpCurrencyLetter(QStringLiteral("ZWG")), "R");
}

class MedicalExpenses : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        Context& c = ctx();
        c.c2taxyear = 2024;
        c.c2period = 4;
        c.c2paydate = QStringLiteral("25/04/2024");
        c.accesslevel = QStringLiteral("Y");
        c.p7flag89 = QStringLiteral("N");
        c.p7flag87 = c.salgenread = QStringLiteral("Y");
        // flag87() reads this row, so it must exist and start at Y for a change to N to show.
        exec(QStringLiteral("insert into qvparam (p7comp, p7flag87) values ('ABC', 'Y')"));
        addEmployee(QStringLiteral("00001"));
        dm().ibquorin.commit();
    }
    // The date stays at 15/04/2024 whatever the period, so two expenses with one reference can
    // differ in period alone.
    static MedExpense expense(int period, const char* refer, double amount)
    {
        MedExpense e;
        e.number = QStringLiteral("00001");
        e.year = 2024;
        e.period = period;
        e.date = QStringLiteral("15/04/2024");
        e.refer = QString::fromLatin1(refer);
        e.amount = amount;
        e.medaid = QStringLiteral("CIM");
        e.currency = QStringLiteral("US$");
        return e;
    }
    int rows() { return scalar(QStringLiteral("select count(*) from qvmedexp where m5comp = 'ABC'")).toInt(); }
    QString flag87() { return scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(); }
};

TEST_F(MedicalExpenses, SaveWritesTheKeyedRow)
{
    ASSERT_EQ(saveMedicalExpense(expense(4, "1234", 55.5)), QString());
    dm().ibquorin.commit();
    QString refer = scalar(QStringLiteral("select m5refer from qvmedexp")).toString();
    // Only the end is stripped, since trimmed() would also remove the leading spaces that the next
    // check is about.
    while (refer.endsWith(QLatin1Char(' ')))
        refer.chop(1);   // the server's padding of the column
    EXPECT_EQ(refer, QStringLiteral("        1234"));
    EXPECT_EQ(scalar(QStringLiteral("select m5date from qvmedexp")).toString().trimmed(), "2024/04/15");
    EXPECT_EQ(scalar(QStringLiteral("select m5datefrom from qvmedexp")).toString().trimmed(), "15/04/2024");
    EXPECT_EQ(scalar(QStringLiteral("select m5sem from qvmedexp")).toString().trimmed(), "2");
    EXPECT_EQ(scalar(QStringLiteral("select m5curr from qvmedexp")).toString().trimmed(), "N");
    EXPECT_EQ(scalar(QStringLiteral("select m5actyear from qvmedexp")).toInt(), 2024);
    EXPECT_EQ(flag87(), "N");
    // the same key again edits the row; another period adds a new expense beside it
    ASSERT_EQ(saveMedicalExpense(expense(4, "1234", 60)), QString());
    ASSERT_EQ(saveMedicalExpense(expense(3, "1234", 70)), QString());
    dm().ibquorin.commit();
    EXPECT_EQ(rows(), 2);
    // The second save replaces the 55.5 with 60; adding would have given 115.5.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select m5amt from qvmedexp where m5period = 4")).toDouble(), 60);
}

TEST_F(MedicalExpenses, RefusalsWriteNothing)
{
    EXPECT_EQ(saveMedicalExpense(expense(4, "", 5)), "edtrefer");
    EXPECT_EQ(dialogs->last(), "Please Enter Reference Number");
    EXPECT_EQ(saveMedicalExpense(expense(4, "9", 0)), "edtamt");
    EXPECT_EQ(dialogs->last(), "Please Enter Amount");
    ctx().accesslevel = QStringLiteral("E");
    // This expense has a reference and an amount, so only the access level can refuse it.
    EXPECT_EQ(saveMedicalExpense(expense(4, "9", 5)), "edtempno");
    EXPECT_EQ(dialogs->last(), kMexpEnquiryOnly);
    dm().ibquorin.commit();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(flag87(), "Y");
}

TEST_F(MedicalExpenses, DeleteMarksThePayToBeGeneratedAgain)
{
    ASSERT_EQ(saveMedicalExpense(expense(4, "77", 12)), QString());
    // The save above has already set the flag to N. Row and context both go back to Y, so that
    // what follows shows the effect of the delete alone.
    exec(QStringLiteral("update qvparam set p7flag87 = 'Y'"));
    dm().ibquorin.commit();
    ctx().p7flag87 = ctx().salgenread = QStringLiteral("Y");

    ctx().accesslevel = QStringLiteral("E");
    EXPECT_FALSE(deleteMedicalExpense(QStringLiteral("00001"), 2024, 4, QStringLiteral("15/04/2024"), QStringLiteral("77")));
    dm().ibquorin.commit();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(flag87(), "Y");

    ctx().accesslevel = QStringLiteral("Y");
    // The reference is given as plain 77 although the key is stored padded. The arguments match
    // those of the refused call, so only the access level makes the difference.
    EXPECT_TRUE(deleteMedicalExpense(QStringLiteral("00001"), 2024, 4, QStringLiteral("15/04/2024"), QStringLiteral("77")));
    dm().ibquorin.commit();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(flag87(), "N");
}

} // namespace
