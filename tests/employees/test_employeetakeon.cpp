// Taking on, saving and removing an employee: the checks before any write, the rows one save
// writes, the pay-point move and the removal, each one transaction on the current company.
#include "employees/takeonfixture.h"

#include "employees/currentemployee.h"
#include "employees/employeeremoval.h"
#include "common/passwords.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Adds nothing to the shared fixture; it only gives these tests the suite name TakeOn. The helpers
// used below (loadCompany, newEntry, sql, column, rows, everyRow, dialogs) are inherited from it.
class TakeOn : public takeontest::TakeOnTest {};

// Employee numbers are five characters wide and right-justified, so 12 is written as three spaces
// and two digits. Both companies hold that number, so a statement that left out the company would
// touch the wrong row.
TEST_F(TakeOn, NewEmployeeWritesEveryRowForTheCurrentCompany)
{
    loadCompany();
    ctx().m1pinno = "PIN-OF-ANOTHER";   // held from the employee shown before
    ASSERT_TRUE(qv::saveTakeOn(newEntry("   12")));

    EXPECT_EQ(column("QVMASTER", "M1", "M1NAME", "   12"), "Chiwenga");
    EXPECT_EQ(column("QVMASTER", "M1", "M1FIRST", "   12"), "Rutendo");
    EXPECT_EQ(column("QVMASTER", "M1", "M1MIDNAME", "   12"), "Anesu");
    EXPECT_EQ(column("QVMASTER", "M1", "M1INITS", "   12"), "R");
    EXPECT_EQ(column("QVMASTER", "M1", "M1TITLE", "   12"), "Mrs");
    EXPECT_EQ(column("QVMASTER", "M1", "M1JOB", "   12"), "Clerk");
    EXPECT_EQ(column("QVMASTER", "M1", "M1IDNO", "   12"), "63-123456X42");
    EXPECT_EQ(column("QVMASTER", "M1", "M1TINNO", "   12"), "2000123456");
    EXPECT_EQ(column("QVMASTER", "M1", "M1SEX", "   12"), "F");
    // The pay point is stored padded to three characters, as the '  1' in the index query further
    // down shows, while column hands back the text without its padding. A where clause needs the
    // padded form, an expectation on column the bare one.
    EXPECT_EQ(column("QVMASTER", "M1", "M1PPT", "   12"), "1");
    EXPECT_EQ(column("QVMASTER", "M1", "M1COST", "   12"), "ADMIN");
    EXPECT_EQ(column("QVMASTER", "M1", "M1GRADE", "   12"), "WGR1");
    EXPECT_DOUBLE_EQ(value("select M1SALARY from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   12'").toDouble(), 2200.0);
    EXPECT_DOUBLE_EQ(value("select M1RATE from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   12'").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(value("select M1DAYS from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   12'").toDouble(), 22.0);
    // The leave rate divides the monthly salary by 30 and not by the 22 days worked: 2200 / 30 is
    // about 73.333, against the daily rate of 2200 / 22 = 100. The quotient does not end, hence
    // the tolerance.
    EXPECT_NEAR(value("select M1LRATE from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   12'").toDouble(), 2200.0 / 30, 0.001);
    EXPECT_EQ(column("QVMASTER", "M1", "M1PMETHOD", "   12"), "C");
    EXPECT_EQ(column("QVMASTER", "M1", "M1CURRENT", "   12"), "Y");
    EXPECT_EQ(column("QVMASTER", "M1", "M1ABSENT", "   12"), "N");
    EXPECT_EQ(column("QVMASTER", "M1", "M1EXEMP", "   12"), "N");
    EXPECT_EQ(column("QVMASTER", "M1", "M1EDITMODE", "   12"), "N");
    EXPECT_EQ(column("QVMASTER", "M1", "M1MINWAGE", "   12"), "N");
    EXPECT_EQ(column("QVMASTER", "M1", "M1TAXIND", "   12"), "A");
    EXPECT_EQ(column("QVMASTER", "M1", "M1NSSAFL", "   12"), "Y");
    EXPECT_EQ(column("QVMASTER", "M1", "M1PINNO", "   12"), "");   // a new employee has no PIN yet
    EXPECT_EQ(column("QVMASTER", "M1", "M1STARTYR", "   12"), "2025");
    // An open end is stored in two ways: the year as 0 in the master row, the date as empty text
    // in QVDATES.
    EXPECT_EQ(column("QVMASTER", "M1", "M1ENDYR", "   12"), "0");
    // The pay-point index row.
    EXPECT_EQ(stored("select P5NAME from QVPMASTER where P5COMP = 'ABC' and P5PPT = '  1' and P5NUMBER = '   12'"), "Chiwenga");
    EXPECT_EQ(column("QVPMASTER", "P5", "P5FIRSTNAME", "   12"), "Rutendo");
    EXPECT_EQ(column("QVPMASTER", "P5", "P5COST", "   12"), "ADMIN");
    EXPECT_EQ(column("QVPMASTER", "P5", "P5LONGID", "   12"), "63-123456X42");
    EXPECT_EQ(column("QVPMASTER", "P5", "P5EXEMP", "   12"), "N");
    // Personal, dates, money and the ID index.
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6MSTAT", "   12"), "M");
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6SPOUSE", "   12"), "Tafadzwa");
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6ADDR1", "   12"), "12 Samora Machel");
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6ADDR3", "   12"), "Zimbabwe");
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6CELL", "   12"), "0772123456");
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6PHONE", "   12"), "024712345");
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6KIN", "   12"), "Tafadzwa");
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6KIDS", "   12"), "2");
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6COMMENT", "   12"), "Taken on");
    EXPECT_EQ(column("QVDATES", "D3", "D3BIRTH", "   12"), "15/06/1990");
    EXPECT_EQ(column("QVDATES", "D3", "D3START", "   12"), "01/03/2025");
    EXPECT_EQ(column("QVDATES", "D3", "D3END", "   12"), "");
    // From 15/06/1990 to the start date 01/03/2025 is 34 full years, because the 35th birthday
    // falls in June. Subtracting the years alone would give 35.
    EXPECT_EQ(column("QVDATES", "D3", "D3AGE", "   12"), "34");
    EXPECT_EQ(rows("QVMONEY", "M2", "   12"), 1);
    EXPECT_EQ(rows("QVIDNUMBER", "I2", "   12"), 1);
    // Pay must be generated again, and the other company's "   12" is untouched.
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'XYZ'"), "Y");
    EXPECT_EQ(column("QVMASTER", "M1", "M1NAME", "   12", "XYZ"), "Other");
}

// The checks in their order: each row fails at its own check and nothing is written.
TEST_F(TakeOn, ChecksRefuseInOrderBeforeAnyWrite)
{
    // change spoils an otherwise valid entry. An empty message means the save must refuse without
    // any dialog and only report the field to focus.
    struct Case {
        const char* what;
        std::function<void(qv::TakeOnEntry&)> change;
        QString access;
        QString message;
        QString focus;
    };
    // Many rows spoil a second field that is checked later, and this is what proves the order. The
    // row with no number also clears the surname, yet must report the missing number; the empty
    // grade row also clears the pay point, yet must send the focus to edtgrade. When a check is
    // added or moved, its row should keep a later field broken as well.
    const std::vector<Case> cases{
        {"enquiry access first", [](qv::TakeOnEntry& e) { e.surname.clear(); }, "E", qv::kEnquireOnly, "edtnumber"},
        {"a refused ID before the number", [](qv::TakeOnEntry& e) { e.idAccepted = false; e.number.clear(); }, "Y",
         qv::kTakeOnIdDuplicated, "edtidno"},
        {"no number", [](qv::TakeOnEntry& e) { e.number = "     "; e.surname.clear(); }, "Y", qv::kTakeOnNoNumber,
         "edtnumber"},
        {"the totals number", [](qv::TakeOnEntry& e) { e.number = "99999"; }, "Y",
         "Employee Number 99999 is invalid", "edtnumber"},
        {"no surname", [](qv::TakeOnEntry& e) { e.surname = "  "; e.grade.clear(); }, "Y", qv::kTakeOnNoName, "edtname"},
        {"empty grade, silently", [](qv::TakeOnEntry& e) { e.grade.clear(); e.ppt.clear(); }, "Y", "", "edtgrade"},
        {"empty pay point, silently", [](qv::TakeOnEntry& e) { e.ppt.clear(); e.cost.clear(); }, "Y", "", "edtppt"},
        {"empty cost centre, silently", [](qv::TakeOnEntry& e) { e.cost.clear(); }, "Y", "", "edtcost"},
        {"a salary the conversion refuses", [](qv::TakeOnEntry& e) { e.salary = "--"; }, "Y", qv::kTakeOnInvalidAmount, "edtsalary"},
        {"a rate with two points", [](qv::TakeOnEntry& e) { e.rate = "1.2.3"; }, "Y", qv::kTakeOnInvalidAmount, "edtrate"},
        {"negative days", [](qv::TakeOnEntry& e) { e.days = "-5"; }, "Y", qv::kTakeOnInvalidAmount, "edtdays"},
        {"kids not a whole number", [](qv::TakeOnEntry& e) { e.kids = "1.5"; }, "Y", qv::kTakeOnNonNumeric, "edtkids"},
        {"kids of signs", [](qv::TakeOnEntry& e) { e.kids = "+-"; }, "Y", qv::kTakeOnNonNumeric, "edtkids"},
    };
    loadCompany();
    // One snapshot serves the whole table because no case may write. A row leaked by one case
    // would therefore also fail the cases after it.
    const QStringList before = everyRow("   12");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh entry for each case, so that the damage done by one row does not carry over into
        // the next.
        qv::TakeOnEntry e = newEntry("   12");
        k.change(e);
        // The context is shared between the rounds, and the first case leaves it at E. Without
        // setting it each time, the later cases would all stop at the enquiry check.
        ctx().accesslevel = k.access;
        dialogs->clear();
        qv::TakeOnCheck refused;
        EXPECT_FALSE(qv::saveTakeOn(e, &refused));
        EXPECT_EQ(refused.focus, k.focus);
        // The silent refusals are told apart from the others only by the absence of a dialog; the
        // focus field has already been compared above.
        if (k.message.isEmpty())
            EXPECT_TRUE(dialogs->texts().isEmpty());
        else
            EXPECT_EQ(dialogs->texts(), QStringList{k.message});
        EXPECT_EQ(everyRow("   12"), before);
    }
}

// An edit must not fill in dates that are empty both in the table and on the entry, and a changed
// pay point must take the employee's index row with it.
TEST_F(TakeOn, ExistingEmployeeKeepsEmptyDatesAndMovesPayPoint)
{
    loadCompany();
    qv::TakeOnEntry e = newEntry("   12");
    ASSERT_TRUE(qv::saveTakeOn(e));
    // The first save stored real dates, so they are blanked behind its back. The second save then
    // starts from a record without dates.
    sql("update QVDATES set D3BIRTH = '', D3START = '' where D3COMP = 'ABC' and D3NUMBER = '   12'");

    e.isNew = false;
    // The shown values are what the screen held before the edit. Here shownPpt is '  1' and ppt is
    // '  2', and that difference is what makes this save a move; the old value is also the one
    // under which the existing index row is found.
    e.shownPpt = "  1";
    e.shownIdno = e.idno;
    e.ppt = "  2";
    e.birth.clear();
    e.start.clear();
    e.payDataChanged = false;
    ASSERT_TRUE(qv::saveTakeOn(e));
    EXPECT_EQ(column("QVMASTER", "M1", "M1PPT", "   12"), "2");
    // Both pay points are counted because the pay point is part of what identifies an index row.
    // An insert without the delete would list the employee twice, and a delete without the insert
    // would lose him from the index.
    EXPECT_EQ(value("select count(*) from QVPMASTER where P5COMP = 'ABC' and P5PPT = '  1' and P5NUMBER = '   12'").toInt(), 0);
    EXPECT_EQ(value("select count(*) from QVPMASTER where P5COMP = 'ABC' and P5PPT = '  2' and P5NUMBER = '   12'").toInt(), 1);
    EXPECT_EQ(column("QVDATES", "D3", "D3BIRTH", "   12"), "");
    EXPECT_EQ(column("QVDATES", "D3", "D3START", "   12"), "");
    EXPECT_EQ(rows("QVPMASTER", "P5", "   12", "XYZ"), 1);
}

// The first name is held in the master row and again in the pay-point index, with different
// lengths, so one edit has to reach both and cut each to its own size.
TEST_F(TakeOn, ChangedFirstNameRewritesThePayPointNames)
{
    loadCompany();
    qv::TakeOnEntry e = newEntry("   12");
    ASSERT_TRUE(qv::saveTakeOn(e));
    e.isNew = false;
    e.shownPpt = "  1";
    e.shownIdno = e.idno;
    e.first = "Rutendo Anotidaishe Chipo Nyasha";   // 32 characters: 30 kept, 20 in the index
    ASSERT_TRUE(qv::saveTakeOn(e));
    EXPECT_EQ(column("QVMASTER", "M1", "M1FIRST", "   12"), "Rutendo Anotidaishe Chipo Nyas");
    // The first 20 characters end in the space after the second name, and that space is trimmed on
    // reading, so 19 characters are expected here.
    EXPECT_EQ(column("QVPMASTER", "P5", "P5FIRSTNAME", "   12"), "Rutendo Anotidaishe");
}

// Making the very last write fail means that the other writes have already been done inside the
// transaction, so the test shows that all of them are rolled back.
TEST_F(TakeOn, SaveFailingOnItsLastWriteKeepsNothing)
{
    loadCompany();
    qv::TakeOnEntry e = newEntry("   12");
    ASSERT_TRUE(qv::saveTakeOn(e));
    const QStringList before = everyRow("   12");
    // The pay-generated flag is the save's last write.
    sql("update QVPARAM set P7FLAG87 = 'Y' where P7COMP = 'ABC'");
    // The first save set the flag to N. It has just been put back to Y in the table, and loading
    // again brings the context into step, so that a change to N by the failing save can be seen in
    // both places.
    loadCompany();
    const QStringList withFlag = everyRow("   12");
    sql("create exception QV_TEST_NOPARAM 'parameter record refused'");
    // The trigger refuses any update of QVPARAM, so it has to come after the test's own update of
    // the flag.
    sql("create trigger QV_TEST_PARAMFAIL for QVPARAM before update as begin exception QV_TEST_NOPARAM; end");
    e.isNew = false;
    e.shownPpt = "  1";
    e.shownIdno = e.idno;
    // The surname and salary must differ from the stored ones. If nothing changed, the rows would
    // compare equal even when the earlier writes had been kept.
    e.surname = "Moyo";
    e.salary = "3,000";
    // Marks the pay data as changed, as the new salary requires, so that the save goes on to the
    // flag update that the trigger refuses.
    e.payDataChanged = true;
    dialogs->clear();
    EXPECT_FALSE(qv::saveTakeOn(e));
    ASSERT_EQ(dialogs->texts().size(), 1);
    // Only the start is compared, because the database's own error text follows it. The number
    // appears here without its padding.
    EXPECT_TRUE(dialogs->texts().first().startsWith("Employee Number 12 could not be saved: "));
    EXPECT_EQ(everyRow("   12"), withFlag);
    // The flag in memory must not run ahead of the table: the update was rolled back, so the
    // context still has to say Y.
    EXPECT_EQ(ctx().p7flag87, "Y");
    Q_UNUSED(before);
}

// Two separate grounds for refusal are tried in turn on the same employee, and neither may change
// a row.
TEST_F(TakeOn, RemovalRefusedWithTransactionsAndUnderEnquiry)
{
    loadCompany();
    qv::TakeOnEntry e = newEntry("   12");
    ASSERT_TRUE(qv::saveTakeOn(e));
    // A history row of the employee: this program holds no pay update to post one, and the test is of
    // the removal refusing an employee with history.
    sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD) values ('ABC', '   12', 2025, 1)");
    const QStringList before = everyRow("   12");
    // The removal takes no argument and works on the employee held in the context. The number is
    // set first and e51locatemaster then reads the master row, which supplies the names used in
    // the message.
    ctx().m1number = "   12";
    qv::e51locatemaster();
    dialogs->clear();
    EXPECT_FALSE(qv::removeTakeOnEmployee());
    // This message keeps the number's padding, hence the four spaces before 12: one from the
    // sentence and three from the number. The closing "her" goes with the sex F stored for this
    // employee.
    EXPECT_EQ(dialogs->texts(),
              QStringList{"Cannot Delete Employee Number    12 Rutendo Chiwenga as payments have been made to her"});
    EXPECT_EQ(everyRow("   12"), before);

    // The history row goes first, so that the enquiry access is the only ground left for refusing.
    sql("delete from QVTRAN");
    ctx().accesslevel = "E";
    dialogs->clear();
    EXPECT_FALSE(qv::removeTakeOnEmployee());
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kEnquireOnly});
    EXPECT_EQ(everyRow("   12"), before);
}

TEST_F(TakeOn, RemovalTakesTheEmployeesRowsOfThisCompanyOnly)
{
    loadCompany();
    ASSERT_TRUE(qv::saveTakeOn(newEntry("   12")));
    // Taken after the save and before the removal, so any difference found later can only come
    // from the removal.
    const QStringList other = everyRow("   12", "XYZ");
    ctx().m1number = "   12";
    qv::e51locatemaster();
    ASSERT_TRUE(qv::removeTakeOnEmployee());
    // These are the six tables in which the take-on save writes a row for the employee. A table
    // added to the save belongs in this list and in the removal too.
    for (auto [table, prefix] : {std::pair{"QVMASTER", "M1"}, std::pair{"QVPMASTER", "P5"}, std::pair{"QVPERSONAL", "P6"},
                                 std::pair{"QVDATES", "D3"}, std::pair{"QVMONEY", "M2"}, std::pair{"QVIDNUMBER", "I2"}})
        EXPECT_EQ(rows(table, prefix, "   12"), 0) << table;
    EXPECT_EQ(everyRow("   12", "XYZ"), other);
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
}

// The failure is placed in the middle of the removal, so that some deletes have been done and must
// be undone.
TEST_F(TakeOn, RemovalFailingMidwayLeavesEveryRow)
{
    loadCompany();
    ASSERT_TRUE(qv::saveTakeOn(newEntry("   12")));
    sql("update QVPARAM set P7FLAG87 = 'Y' where P7COMP = 'ABC'");
    loadCompany();
    const QStringList before = everyRow("   12");
    // The master row goes after the money, dates and personal rows: refuse it.
    sql("create exception QV_TEST_NODELETE 'master row kept'");
    // The trigger fires before the delete and raises the exception, so the master row stays and
    // the removal's statement fails as it would on a real database error.
    sql("create trigger QV_TEST_MASTERKEEP for QVMASTER before delete as begin exception QV_TEST_NODELETE; end");
    ctx().m1number = "   12";
    qv::e51locatemaster();
    EXPECT_FALSE(qv::removeTakeOnEmployee());
    // The money, dates and personal rows were already deleted when the master row was refused.
    // Finding them again shows that the deletes share one transaction.
    EXPECT_EQ(everyRow("   12"), before);
}

// Pasted into a quoted SQL literal, the apostrophe would end the text early: '  O'1' closes after
// the O. The save, the lookup and the removal each build their own statements, so the number is
// taken through all three. It also shows that a number need not be all digits.
TEST_F(TakeOn, NumberWithAnApostropheIsTakenOnFoundAndRemoved)
{
    loadCompany();
    ASSERT_TRUE(qv::saveTakeOn(newEntry("  O'1")));
    EXPECT_EQ(column("QVMASTER", "M1", "M1NAME", "  O'1"), "Chiwenga");
    ctx().m1number = "  O'1";
    qv::e51locatemaster();
    // Checked before the removal, because a lookup that found nothing would leave the removal
    // without its employee.
    EXPECT_EQ(ctx().foundflag, "Y");
    EXPECT_EQ(ctx().m1first, "Rutendo");
    ASSERT_TRUE(qv::removeTakeOnEmployee());
    EXPECT_EQ(rows("QVMASTER", "M1", "  O'1"), 0);
    EXPECT_EQ(rows("QVPMASTER", "P5", "  O'1"), 0);
}

// These functions need neither a database nor a loaded company, so the test runs without the
// fixture.
TEST(TakeOnFields, AmountsKidsAndInitials)
{
    // Starts at -1, so that the 0 expected for an empty field must have been written by the
    // function and not merely left over.
    double v = -1;
    EXPECT_TRUE(qv::takeOnAmount("", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(qv::takeOnAmount("1,234.50", v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    EXPECT_TRUE(qv::takeOnAmount("+12", v));
    EXPECT_DOUBLE_EQ(v, 12);
    // A leading plus sign is accepted above but a minus is not, so a negative amount is refused at
    // this step and never reaches a column. Letters after digits are refused too, not cut off: 12a
    // does not become 12.
    for (const char* bad : {"--", "1.2.3", "-1", "+-", "12a"})
        EXPECT_FALSE(qv::takeOnAmount(bad, v)) << bad;
    int k = -1;
    EXPECT_TRUE(qv::takeOnKids("", k));
    EXPECT_EQ(k, 0);
    EXPECT_TRUE(qv::takeOnKids(" 3 ", k));
    EXPECT_EQ(k, 3);
    // The comma that amounts accept as a thousands mark does not pass as a number of kids when it
    // stands alone.
    for (const char* bad : {"1.5", "-1", "--", ","})
        EXPECT_FALSE(qv::takeOnKids(bad, k)) << bad;
    // Typed initials win and are cut to three letters. Only when none are typed does the first
    // letter of the first name stand in, and with no first name either the result is empty.
    EXPECT_EQ(qv::takeOnInitials("ABCD", "Rutendo"), "ABC");
    EXPECT_EQ(qv::takeOnInitials("", "Rutendo"), "R");
    EXPECT_EQ(qv::takeOnInitials("", ""), "");
}



// Each screen's save of an existing employee whose every field the screen would change: the master
// columns each screen writes change, the others keep what was stored.
TEST_F(TakeOn, EachVariantWritesItsOwnFieldsOnly)
{
    struct Case {
        qv::TakeOnVariant variant;
        const char* name;
        // Changed by the save: middle name, title, nickname, deduction 1, pay method, base rate,
        // bank, account, category, personal address, and the account number field emptied.
        bool midname, title, nickname, dedn, pmethod, baserate, bank, acnt, cat, personal, acno;
    };
    // True means that the screen's save replaces the stored value with the new one. Farm, for
    // instance, writes the pay method, bank and account and clears the account number field, but
    // leaves the title and nickname alone. A field given to another screen needs its flag changed
    // here.
    const Case cases[] = {
        {qv::TakeOnVariant::Complete, "complete", true, true, true, true, true, false, false, false, false, true, false},
        {qv::TakeOnVariant::Basic, "basic", false, false, true, false, false, true, false, false, false, false, false},
        {qv::TakeOnVariant::Farm, "farm", false, false, false, false, true, false, true, true, false, false, true},
        {qv::TakeOnVariant::Names, "names", false, false, true, false, false, false, false, false, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        loadCompany();
        const QString n = "   12";
        qv::TakeOnEntry e = newEntry(n);
        ASSERT_TRUE(qv::saveTakeOn(e));
        // The seeded values differ from the ones entered below, such as Dr against Miss or 5
        // against 250, so a column shows by its value whether the screen wrote it.
        sql("update QVMASTER set M1MIDNAME = 'Old', M1TITLE = 'Dr', M1NICKNAME = 'Oldnick', M1DAUTO1 = 'N', "
            "M1PMETHOD = 'C', M1BASERATE = 5, M1BANK = 7, M1BRANCH = 7, M1ACNT = 'OLDACNT', M1ACNO = 'X1', "
            "M1CAT = 'A', M1INITS = 'ZZ' where M1COMP = 'ABC' and M1NUMBER = ?", {n});
        sql("update QVPARAM set P7FLAG119 = '2' where P7COMP = 'ABC'");
        sql("update QVCOMPANY set C2USEBASE = 'Y' where C2COMP = 'ABC'");
        // The two settings have just been changed in the tables, so the company is loaded again
        // before the save that depends on them.
        loadCompany();
        // The variant is set only now: the first save used the entry as the fixture builds it, so
        // that each screen starts from the same full set of rows.
        e.variant = k.variant;
        e.isNew = false;
        e.shownPpt = "  1";
        e.shownIdno = e.idno;
        e.midname = "Newmid";
        e.title = "Miss";
        e.nickname = "Newnick";
        // The entry carries the words of the screen's boxes, and the save turns them into codes:
        // Yes is stored as Y and Bank Transfer as B.
        e.dedns = {"Yes", "No", "No", "No"};
        e.pmethod = "Bank Transfer";
        e.baserate = "250";
        e.bank = 3;
        e.branch = 4;
        e.acnt = "NEWACNT";
        e.cat = "B";
        e.addr1 = "New Street";
        e.inits = "ZZ";
        ASSERT_TRUE(qv::saveTakeOn(e)) << dialogs->texts().join('|').toStdString();
        auto col = [&](const char* c) { return column("QVMASTER", "M1", c, n); };
        // Comparing the test for the new value with the flag checks both directions in one line: a
        // screen that should write must have written, and one that should not must not have.
        EXPECT_EQ(col("M1MIDNAME") == "Newmid", k.midname);
        EXPECT_EQ(col("M1TITLE") == "Miss", k.title);
        EXPECT_EQ(col("M1NICKNAME") == "Newnick", k.nickname);
        EXPECT_EQ(col("M1DAUTO1") == "Y", k.dedn);
        EXPECT_EQ(col("M1PMETHOD") == "B", k.pmethod);
        EXPECT_EQ(col("M1BASERATE") == "250", k.baserate);
        EXPECT_EQ(col("M1BANK") == "3" && col("M1BRANCH") == "4", k.bank);
        EXPECT_EQ(col("M1ACNT") == "NEWACNT", k.acnt);
        EXPECT_EQ(col("M1ACNO").isEmpty(), k.acno);
        EXPECT_EQ(col("M1CAT") == "B", k.cat);
        EXPECT_EQ(column("QVPERSONAL", "P6", "P6ADDR1", n) == "New Street", k.personal);
        // Every screen writes the names, and the variants their end and start years themselves.
        EXPECT_EQ(col("M1NAME"), "Chiwenga");
        EXPECT_EQ(col("M1STARTYR"), "2025");
        // Basic Masterfile keeps the employee's initials; the others take the first name's letter
        // (the complete screen's typed ones).
        EXPECT_EQ(col("M1INITS"), k.variant == qv::TakeOnVariant::Farm || k.variant == qv::TakeOnVariant::Names ? "R" : "ZZ");
        // Open datasets are closed before the rows are deleted underneath them. The clearing is
        // needed because the next round takes on the same number as a new employee.
        qv::dm().closeAll();
        sql("delete from QVMASTER where M1COMP = 'ABC'");
        sql("delete from QVPMASTER where P5COMP = 'ABC'");
        sql("delete from QVDATES where D3COMP = 'ABC'");
        sql("delete from QVPERSONAL where P6COMP = 'ABC'");
        sql("delete from QVMONEY where M2COMP = 'ABC'");
        sql("delete from QVIDNUMBER where I2COMP = 'ABC'");
    }
}

// A new Basic Masterfile employee's initials come from his first name, not from the employee shown
// before; the Z$ equivalent of the base rate is worked out at the grey-market rate.
TEST_F(TakeOn, BasicNewEmployeeInitialsAndZimEquivalent)
{
    sql("update QVCOMPANY set C2USEBASE = 'Y' where C2COMP = 'ABC'");
    loadCompany();
    ctx().q1greyrate = 26.5;
    ctx().m1inits = "QX";   // held from another employee
    qv::TakeOnEntry e = newEntry("   12");
    e.variant = qv::TakeOnVariant::Basic;
    // The entry carries the old initials as well as the context, so R can only come from the first
    // name. For an existing employee the same screen keeps the stored initials, as the test of the
    // variants shows.
    e.inits = "QX";
    e.baserate = "100.02";
    ASSERT_TRUE(qv::saveTakeOn(e));
    EXPECT_EQ(column("QVMASTER", "M1", "M1INITS", "   12"), "R");
    // 100.02 * 26.5 = 2650.53.
    EXPECT_DOUBLE_EQ(value("select M1BASEINZIM from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   12'").toDouble(), 2650.53);
    // The Basic screen writes no personal details, so a new employee taken on there gets no row in
    // QVPERSONAL.
    EXPECT_EQ(rows("QVPERSONAL", "P6", "   12"), 0);
}

// Farm Master's account rules: which methods need an account, and what a method stores.
TEST_F(TakeOn, FarmAccountRules)
{
    // For a refused case the bank, branch and stored account are left empty and are not read; such
    // a case is checked by its message and by the missing master row.
    struct Case {
        const char* method;   // the name in the method box
        const char* p7flag100;
        const char* masterman;
        const char* acnt;
        bool saved;
        const char* message;
        const char* bank;     // stored bank, branch and account
        const char* branch;
        const char* stored;
    };
    // Cash and Cheque drop the bank, branch and account, even an account that was typed. EcoCash
    // needs an account and keeps it, without a bank. Bank Transfer and TxtaCash keep all three.
    // With P7FLAG100 at N, a Bank Transfer may leave the account empty if masterman names another
    // employee, as "    7" does; the totals number 99999 does not count as one.
    const Case cases[] = {
        {"Cash", "N", "", "", true, "", "0", "0", ""},
        {"Cheque", "N", "", "123", true, "", "0", "0", ""},
        {"EcoCash", "Y", "", "", false, "Please enter an Cell phone Number", "", "", ""},
        {"EcoCash", "Y", "", "0772123456", true, "", "0", "0", "0772123456"},
        {"Bank Transfer", "Y", "", "", false, "Please enter an Account Number", "", "", ""},
        {"Bank Transfer", "N", "    7", "", true, "", "3", "4", ""},
        {"Bank Transfer", "N", "99999", "", false, "Please enter an Account Number", "", "", ""},
        {"Bank Transfer", "N", "", "6200123", true, "", "3", "4", "6200123"},
        {"TxtaCash", "Y", "", "", false, "Please enter an Account Number", "", "", ""},
        {"TxtaCash", "Y", "", "T55", true, "", "3", "4", "T55"},
    };
    for (const Case& k : cases) {
        // Several rows share a method, so the trace names all four inputs to tell them apart.
        SCOPED_TRACE(std::string(k.method) + " " + k.p7flag100 + " " + k.masterman + " " + k.acnt);
        sql(QStringLiteral("update QVPARAM set P7FLAG100 = ? where P7COMP = 'ABC'"), {QString::fromLatin1(k.p7flag100)});
        loadCompany();
        // The context outlives the round, so the count is put back to zero and no case starts with
        // the one left by the case before.
        ctx().pmethodcount = 0;
        qv::TakeOnEntry e = newEntry("   12");
        e.variant = qv::TakeOnVariant::Farm;
        e.pmethod = k.method;
        e.masterman = k.masterman;
        e.acnt = k.acnt;
        // Bank 3 and branch 4 are entered for each method, so a stored 0 shows that the method
        // itself discarded them.
        e.bank = 3;
        e.branch = 4;
        dialogs->clear();
        EXPECT_EQ(qv::saveTakeOn(e), k.saved);
        // With no dialog shown the joined text is empty, so this one comparison covers both the
        // silent saves and the refusals.
        EXPECT_EQ(dialogs->texts().join('|'), QString::fromLatin1(k.message));
        if (k.saved) {
            EXPECT_EQ(column("QVMASTER", "M1", "M1BANK", "   12"), k.bank);
            EXPECT_EQ(column("QVMASTER", "M1", "M1BRANCH", "   12"), k.branch);
            EXPECT_EQ(column("QVMASTER", "M1", "M1ACNT", "   12"), k.stored);
        } else {
            EXPECT_EQ(rows("QVMASTER", "M1", "   12"), 0);
        }
        // Cleared after each case, because the next one again takes on number 12 as new and the
        // refused cases expect to find no master row.
        qv::dm().closeAll();
        sql("delete from QVMASTER where M1COMP = 'ABC'");
        sql("delete from QVPMASTER where P5COMP = 'ABC'");
        sql("delete from QVDATES where D3COMP = 'ABC'");
        sql("delete from QVPERSONAL where P6COMP = 'ABC'");
        sql("delete from QVMONEY where M2COMP = 'ABC'");
        sql("delete from QVIDNUMBER where I2COMP = 'ABC'");
    }
}

} // namespace
