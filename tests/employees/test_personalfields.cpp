// Personal fields and contact checks: the reader with its two written-back defaults and its
// defaults in memory, the cell-number normalisation of mobile-money and transfer payees, the
// e-mail check, the stricter cell check and the first salary, with a second company's personal
// row under the same number left alone.
#include "employees/personalfields.h"

#include "common/context.h"
#include "employees/currentemployee.h"
#include "employees/employeerows.h"
#include "employees/employeekeys.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

using emptest::kAbc;
using emptest::kEmp;

TEST(CellNumber, NormalisedByPaymentMethod)
{
    struct Case {
        const char* cell;
        const char* method;
        const char* result;
    };
    // The cases cover the cleaning of the number and the prefix chosen by the payment method. With
    // "Z", 0771234567 loses its 0 and gains 263, which gives 263771234567, while a number already
    // in the 263 form is not prefixed twice. The last case shows that this function sets no upper
    // length: 14 digits lose one and gain three, so 16 come out. The cut to twelve belongs to the
    // storing in g27cellnumber.
    const Case cases[] = {
        {"077 123 4567", "Z", "263771234567"},    // blanks dropped, leading 0 replaced by 263
        {"0771234567", "Z", "263771234567"},
        {"+263771234567", "Z", "263771234567"},
        {"+263 77 123 4567", "Z", "263771234567"},  // a blank after the country code is passed over
        {"771234567", "E", "0771234567"},         // nine digits get a 0 in front
        {"0771234567", "E", "0771234567"},
        {"263771234567", "E", "263771234567"},    // the 263 form is kept
        {"0771234567", "B", "0771234567"},
        {"0772-123-456", "C", "0772123456"},
        {"12", "Z", "2"},                         // two or three characters: the first is dropped
        {"5", "Z", ""},
        {"", "E", ""},
        {"07712345678901", "Z", "2637712345678901"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.cell) + " " + k.method);
        EXPECT_EQ(qv::normalisedCell(QString::fromLatin1(k.cell), QString::fromLatin1(k.method)), QString::fromLatin1(k.result));
    }
}

TEST(EmailCheck, Results)
{
    struct Case {
        const char* email;
        const char* result;
    };
    const Case cases[] = {
        {"a@b.c", "X"},          // five characters
        {"ab@c.d", "X"},         // six characters
        {"abcdefgh", "X"},       // no "@"
        {"tendai@quorin", "A"},  // no "." after the "@"
        {"t.moyo@quorin", "A"},  // a "." before the "@" does not count
        {"ab@cd@ef.zw", "N"},    // a second "@" before any "."
        {"ab@cd.zw@x", "Y"},     // usable as soon as a "." follows the first "@"
        {"tendai@quorin.co.zw", "Y"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.email);
        EXPECT_EQ(qv::emailCheck(QString::fromLatin1(k.email)), QString::fromLatin1(k.result));
    }
}

TEST(CellCheck, StricterCheck)
{
    struct Case {
        const char* cell;
        const char* result;
        bool usable;
    };
    const Case cases[] = {
        {"0771234567", "0771234567", true},
        {"+2630771234567", "0771234567", true},
        {"263771234567", "77", true},           // without the 07 only the first two are kept
        {"07712", "Invalid Cell", false},
        {"", "Invalid Cell", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cell);
        // The flag starts as the opposite of the expected value, so a checkedCell that left it
        // unset would fail in every case.
        bool usable = !k.usable;
        EXPECT_EQ(qv::checkedCell(QString::fromLatin1(k.cell), usable), QString::fromLatin1(k.result));
        EXPECT_EQ(usable, k.usable);
    }
}

// The tests run for employee kEmp of company ABC, while company XYZ has an employee, a personal
// row and a salary row under the same number. A read or write keyed on the number alone would pick
// up or change the XYZ rows.
class PersonalFieldsTest : public EmployeeTest {
protected:
    // Every column of the XYZ personal row as SetUp left it, for the comparison in TearDown.
    QStringList otherBefore;

    void SetUp() override
    {
        EmployeeTest::SetUp();
        // The tables belong to the shared data module, so a filter or an open cursor could outlive
        // an earlier test and hide the rows inserted here.
        for (qv::Table* t : {&qv::dm().qvmastertbl, &qv::dm().qvpersonaltbl, &qv::dm().qvtrantbl}) {
            t->close();
            t->setFiltered(false);
            t->setFilter(QString());
        }
        addPayPoint(kAbc, QStringLiteral("  1"));
        addCost(kAbc, QStringLiteral("ADMIN"));
        addGrade(kAbc, QStringLiteral("  WGR1"));
        addEmployee(QStringLiteral("XYZ"), kEmp);
        insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", QStringLiteral("XYZ")}, {"P6NUMBER", kEmp},
                                                 {"P6CELL", QStringLiteral("0771111111")}});
        // This row is earlier than any ABC history that g30firstsalary may count. If the company
        // were dropped from its search, the first salary would come out as 1 and not as 900 or
        // 200.
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", QStringLiteral("XYZ")}, {"T1NUMBER", kEmp}, {"T1YEAR", 2009},
                                             {"T1PERIOD", 1}, {"T1SALARY", 1.0}});
        // Must stay after the insert of the XYZ personal row, or the snapshot would be of a row
        // that does not exist yet.
        otherBefore = personalRow(QStringLiteral("XYZ"));
    }
    void TearDown() override
    {
        // Runs after each test of this fixture, so a new test gets the check of the second company
        // without asking for it. It comes before the base class takes its own part down.
        EXPECT_EQ(personalRow(QStringLiteral("XYZ")), otherBefore);
        EmployeeTest::TearDown();
    }
    QStringList personalRow(const QString& comp)
    {
        return storedRow(QStringLiteral("select * from QVPERSONAL where P6COMP = ? and P6NUMBER = ?"), {comp, kEmp});
    }
    QString personalText(const QString& column)
    {
        // The column name is put into the text because SQL takes no bound parameter in its place.
        // A null, an empty text and blanks all come back as an empty string, so an expected
        // QString() means "nothing stored" without telling these apart.
        return scalar(QStringLiteral("select %1 from QVPERSONAL where P6COMP = 'ABC' and P6NUMBER = ?").arg(column), {kEmp})
            .toString()
            .trimmed();
    }
    int personalRows()
    {
        return scalar(QStringLiteral("select count(*) from QVPERSONAL where P6COMP = 'ABC' and P6NUMBER = ?"), {kEmp}).toInt();
    }
    // Makes the master row and the dates row but no personal row; tests that need one insert it
    // themselves.
    void employee(const QVariantMap& extra = {})
    {
        addEmployee(kAbc, kEmp, extra);
        addDates(kAbc, kEmp, QStringLiteral("01/01/1980"), QStringLiteral("01/01/2020"));
    }
    // Makes kEmp the current employee, which the readers under test depend on, so it has to come
    // after employee(). The ASSERT leaves only this helper when it fails; the calling test goes
    // on.
    void load()
    {
        qv::ctx().m1number = kEmp;
        qv::e51locatemaster();
        ASSERT_EQ(qv::ctx().foundflag, QStringLiteral("Y"));
    }
};

TEST_F(PersonalFieldsTest, MissingRowIsMadeWithTheNextOfKinTypeFromTheEmployeesSex)
{
    for (const char* sex : {"M", "F"}) {
        SCOPED_TRACE(sex);
        // Each pass needs an employee without a personal row. Only ABC is deleted, since the XYZ
        // row has to survive for TearDown.
        exec(QStringLiteral("delete from QVMASTER where M1COMP = 'ABC'"));
        exec(QStringLiteral("delete from QVDATES where D3COMP = 'ABC'"));
        exec(QStringLiteral("delete from QVPERSONAL where P6COMP = 'ABC'"));
        // The rows were deleted by direct SQL, beside the tables of the data module. Closing them
        // makes the next use open them afresh.
        qv::dm().closeAll();
        employee({{"M1SEX", QString::fromLatin1(sex)}});
        load();
        ASSERT_TRUE(qv::g25personalfields());
        EXPECT_EQ(personalRows(), 1);
        EXPECT_EQ(personalText(QStringLiteral("P6LONGEMAIL")), QString());
        // The type is the counterpart of the employee's own sex: "M" gives "W" and "F" gives "H".
        const QString kin = QLatin1String(sex) == QLatin1String("M") ? QStringLiteral("W") : QStringLiteral("H");
        EXPECT_EQ(personalText(QStringLiteral("P6KINTYPE")), kin);
        EXPECT_EQ(qv::ctx().kincode, kin);
        // Reading again finds the row and makes no second one.
        ASSERT_TRUE(qv::g25personalfields());
        EXPECT_EQ(personalRows(), 1);
    }
}

TEST_F(PersonalFieldsTest, ReadsTheRowWritesBackTwoDefaultsAndKeepsTheOthersInMemory)
{
    employee({{"M1SEX", QStringLiteral("F")}});
    // P6LONGEMAIL, P6KINTYPE, P6VISATYPE and P6FLAG1 are left out on purpose, so each of them has
    // to come from a default. P6ADDR2 is left out too, for the check on stale values.
    insertRow(QStringLiteral("QVPERSONAL"),
              {{"P6COMP", kAbc}, {"P6NUMBER", kEmp}, {"P6ADDR1", QStringLiteral("12 Samora Machel")},
               {"P6EMAIL", QStringLiteral("t@quorin.co.zw")}, {"P6MSTAT", QStringLiteral("M")}, {"P6KIDS", 3},
               {"P6KIN", QStringLiteral("Farai Moyo")}, {"P6ETYPE", QStringLiteral("F")}, {"P6CELL", QStringLiteral("0771234567")},
               {"P6SPOUSE", QStringLiteral("Farai")}, {"P6EXJOBFROM", QStringLiteral("01/01/2010")}});
    load();
    qv::Context& c = qv::ctx();
    // The context is shared from one employee to the next. An empty column must therefore
    // overwrite the field, or the previous employee's address would show up under this one.
    c.p6addr2 = QStringLiteral("left from the last employee");
    ASSERT_TRUE(qv::g25personalfields());
    EXPECT_EQ(c.p6addr1, QStringLiteral("12 Samora Machel"));
    EXPECT_EQ(c.p6addr2, QString());
    EXPECT_EQ(c.p6kids, 3);
    EXPECT_EQ(c.p6kin, QStringLiteral("Farai Moyo"));
    EXPECT_EQ(c.p6spouse, QStringLiteral("Farai"));
    EXPECT_EQ(c.p6exjobfrom, QStringLiteral("01/01/2010"));
    EXPECT_EQ(c.cellno, QStringLiteral("0771234567"));
    // The name is derived from the stored code "M" in P6MSTAT; the row holds no name.
    EXPECT_EQ(c.mstatname, QStringLiteral("Married"));
    // Written back: the long address and the next-of-kin type.
    EXPECT_EQ(c.p6longemail, QStringLiteral("t@quorin.co.zw"));
    // The row had only the short address in P6EMAIL, and its value is copied to the empty long
    // column.
    EXPECT_EQ(personalText(QStringLiteral("P6LONGEMAIL")), QStringLiteral("t@quorin.co.zw"));
    EXPECT_EQ(personalText(QStringLiteral("P6KINTYPE")), QStringLiteral("H"));
    // In memory only.
    EXPECT_EQ(c.p6visatype, QStringLiteral("R"));
    EXPECT_EQ(c.p6flag1, QStringLiteral("Y"));
    // The context gets "P" although the row holds "F". The column is checked below to still hold
    // "F", so the change must not reach the database.
    EXPECT_EQ(c.p6etype, QStringLiteral("P"));
    EXPECT_EQ(personalText(QStringLiteral("P6VISATYPE")), QString());
    EXPECT_EQ(personalText(QStringLiteral("P6FLAG1")), QString());
    EXPECT_EQ(personalText(QStringLiteral("P6ETYPE")), QStringLiteral("F"));
    EXPECT_EQ(personalRows(), 1);
}

TEST_F(PersonalFieldsTest, CellNumberOfMobileMoneyPayeesIsStoredInTheInternationalForm)
{
    struct Case {
        const char* method;
        const char* flag100;
        const char* stored;
    };
    // The number is rewritten only when the method is "Z" or "E" and p7flag100 is "Y". "Z" stores
    // the 263 form and "E" the form with the leading 0. With the flag at "N", or with method "B",
    // the row keeps its blanks exactly as typed.
    const Case cases[] = {{"Z", "Y", "263771234567"}, {"E", "Y", "0771234567"}, {"Z", "N", "077 123 4567"}, {"B", "Y", "077 123 4567"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.method) + k.flag100);
        exec(QStringLiteral("delete from QVMASTER where M1COMP = 'ABC'"));
        exec(QStringLiteral("delete from QVDATES where D3COMP = 'ABC'"));
        exec(QStringLiteral("delete from QVPERSONAL where P6COMP = 'ABC'"));
        qv::dm().closeAll();
        employee({{"M1PMETHOD", QString::fromLatin1(k.method)}});
        // The long address and the next-of-kin type are filled in already, so the two written-back
        // defaults have nothing to add and the cell number is the value under test.
        insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", kAbc}, {"P6NUMBER", kEmp}, {"P6CELL", QStringLiteral("077 123 4567")},
                                                 {"P6LONGEMAIL", QStringLiteral("x@y.zw")}, {"P6KINTYPE", QStringLiteral("W")}});
        load();
        // The flag is read from the context during the reading, so it has to be set for each case
        // before g25personalfields is called.
        qv::ctx().p7flag100 = QString::fromLatin1(k.flag100);
        ASSERT_TRUE(qv::g25personalfields());
        EXPECT_EQ(personalText(QStringLiteral("P6CELL")), QString::fromLatin1(k.stored));
    }
}

TEST_F(PersonalFieldsTest, LongCellNumberIsStoredCutToTwelveCharacters)
{
    employee({{"M1PMETHOD", QStringLiteral("Z")}});
    load();
    qv::Context& c = qv::ctx();
    // g27cellnumber takes its input from the context, so no personal row is needed for this test.
    c.cellno = QStringLiteral("07712345678901");
    ASSERT_TRUE(qv::g27cellnumber());
    EXPECT_EQ(c.cellno, QStringLiteral("2637712345678901"));
    // cellno keeps all 16 characters and only newcell, the value that goes to the row, is cut:
    // 2637712345678901 becomes 263771234567.
    EXPECT_EQ(c.newcell, QStringLiteral("263771234567"));
    EXPECT_EQ(personalText(QStringLiteral("P6CELL")), QStringLiteral("263771234567"));
    // There was no ABC row before the call, so the storing made it.
    EXPECT_EQ(personalRows(), 1);
}

TEST_F(PersonalFieldsTest, ValidEmailReadsTheEmployeesAddress)
{
    employee();
    insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", kAbc}, {"P6NUMBER", kEmp}, {"P6LONGEMAIL", QStringLiteral("tendai@quorin")},
                                             {"P6KINTYPE", QStringLiteral("W")}});
    load();
    qv::g90validemail();
    // foundflag is shared: load() has just left "Y" in it and g90validemail replaces that with the
    // letter of the e-mail check. The "A" here therefore cannot be a leftover, and it makes the
    // later "Y" a real change.
    EXPECT_EQ(qv::ctx().foundflag, QStringLiteral("A"));
    exec(QStringLiteral("update QVPERSONAL set P6LONGEMAIL = 'tendai@quorin.co.zw' where P6COMP = 'ABC'"));
    // The address was changed by direct SQL, so the table is closed to have it read again.
    qv::dm().qvpersonaltbl.close();
    qv::g90validemail();
    EXPECT_EQ(qv::ctx().foundflag, QStringLiteral("Y"));
}

TEST_F(PersonalFieldsTest, FirstSalaryIsTheEarliestHistoryRowFrom2009)
{
    employee({{"M1SALARY", 900.0}});
    load();
    qv::g30firstsalary();
    EXPECT_DOUBLE_EQ(qv::ctx().firstsalary, 900);   // no history: the current salary

    // The rows go in out of order, so neither the first nor the last one inserted is the answer.
    // The 50 of 2008 is older but falls before 2009; of the two rows in 2010, period 1 comes
    // before period 2, which leaves 200.
    for (const auto& [year, period, salary] : {std::tuple{2008, 12, 50.0}, std::tuple{2010, 2, 300.0}, std::tuple{2010, 1, 200.0}})
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", kAbc}, {"T1NUMBER", kEmp}, {"T1YEAR", year}, {"T1PERIOD", period},
                                             {"T1SALARY", salary}});
    // The first call has already used this table, at a time when ABC had no history rows.
    qv::dm().qvtrantbl.close();
    load();
    qv::g30firstsalary();
    EXPECT_DOUBLE_EQ(qv::ctx().firstsalary, 200);
}

// Adds a trigger that refuses every insert and update of an ABC personal row, whichever way the
// code tries to write it. Rows of XYZ still pass.
class PersonalWriteRefused : public PersonalFieldsTest {
protected:
    void SetUp() override
    {
        PersonalFieldsTest::SetUp();
        exec(QStringLiteral("create exception personal_refused 'personal row refused'"));
        exec(QStringLiteral("create trigger personal_refuse for QVPERSONAL before insert or update as "
                            "begin if (new.P6COMP = 'ABC') then exception personal_refused; end"));
        // In Firebird and InterBase a new trigger takes effect when its transaction commits, so
        // the commit must come before the test body.
        qv::dm().ibquorin.commit();
    }
};

TEST_F(PersonalWriteRefused, ReportedAndStops)
{
    employee();
    load();
    EXPECT_FALSE(qv::g25personalfields());
    EXPECT_TRUE(dialogs->saw(qv::kCannotSavePersonal + kEmp));
    // Two defaults were waiting to be written, yet the user sees one message.
    EXPECT_EQ(dialogs->texts().size(), 1);
    EXPECT_EQ(personalRows(), 0);
}

// Only the next-of-kin type is refused: the long address and the next-of-kin type of a missing row
// go in one post, and when it fails they are written one by one as ever: the row is made with the
// long address, the refusal is reported once and the reading stops.
TEST_F(PersonalFieldsTest, RefusedNextOfKinTypeLeavesTheRowWithItsLongAddress)
{
    exec(QStringLiteral("create exception kin_refused 'next of kin type refused'"));
    // The condition looks at the new value only, so an insert with P6KINTYPE still null passes.
    // That is what lets the long address reach the table while the type is refused.
    exec(QStringLiteral("create trigger kin_refuse for QVPERSONAL before insert or update as "
                        "begin if (new.P6COMP = 'ABC' and new.P6KINTYPE is not null) then exception kin_refused; end"));
    qv::dm().ibquorin.commit();
    employee({{"M1SEX", QStringLiteral("M")}});
    load();
    EXPECT_FALSE(qv::g25personalfields());
    EXPECT_TRUE(dialogs->saw(qv::kCannotSavePersonal + kEmp));
    EXPECT_EQ(dialogs->texts().size(), 1);
    EXPECT_EQ(personalRows(), 1);
    EXPECT_EQ(personalText(QStringLiteral("P6KINTYPE")), QString());
    // The context already holds the derived type although the row does not, so a false result does
    // not mean that kincode is unset.
    EXPECT_EQ(qv::ctx().kincode, QStringLiteral("W"));
}

} // namespace
