/*
 * Runs the statement helpers against a temporary database and checks what they leave behind. The
 * helpers take no arguments: a test puts the table, field, condition and bound values into
 * sqlvars(), calls one, and reads the count, sum, text or result rows from the same place. Three
 * connections meet in one database: the test's own in tdb, the data module's ibquorin, and
 * SQLConnection1, the second connection, which runs the counts and selects. Rows must therefore be
 * committed on one before another can see them, and much of the checking depends on that.
 */
#include "common/context.h"
#include "common/sqlhelpers.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using qv::ctx;
using qv::dm;
using qv::sqlvars;

namespace {

// Holds the temporary database and the scripted dialogs that stand in for message boxes. Helpers
// that fail return false and also show a message, so the tests check both.
class SqlHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables must exist before a helper names them. Both resets come before the company
        // code is set, because resetContext empties c2comp. SQLConnection1 is not opened here; the
        // first helper that needs it does so.
        qv::createTables(tdb.db(), {QStringLiteral("QVCOMPANY"), QStringLiteral("QVMASTER"), QStringLiteral("QVLOAN")});
        qv::resetContext();
        qv::resetSqlVars();
        ctx().c2comp = QStringLiteral("ABC");
        ctx().dbfile = tdb.fileName();
        dm().ibquorin.setDatabaseName(tdb.fileName());
        dm().ibquorin.open();
    }
    void TearDown() override
    {
        // GoogleTest runs this before it destroys the fixture's members, so the other two
        // connections let go of the database while tdb still exists.
        qv::SQLConnection1().close();
        dm().closeAll();
        dm().ibquorin.close();
    }

    // Rows written and committed on the test's own connection.
    void employee(const char* comp, const char* number, QVariant salary, int endyr, int enddm, const char* absent)
    {
        // The name is built from the number: "    2" is stored as "Name     2", with five blanks,
        // and tests search for exactly that. The salary is a QVariant so that a test can pass
        // null.
        tdb.db().exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1salary, m1endyr, m1enddm, m1absent, m1name) "
                                     "values (?, ?, ?, ?, ?, ?, ?)"),
                      {QString::fromLatin1(comp), QString::fromLatin1(number), salary, endyr, enddm, QString::fromLatin1(absent),
                       QStringLiteral("Name ") + QString::fromLatin1(number)});
        // Without this commit the row would stay hidden from the data module and the second
        // connection.
        tdb.db().commit();
    }
    void loan(const char* comp, const char* number, const char* loanno, int taxyear)
    {
        tdb.db().exec(QStringLiteral("insert into qvloan (l6comp, l6number, l6loanno, l6taxyear) values (?, ?, ?, ?)"),
                      {QString::fromLatin1(comp), QString::fromLatin1(number), QString::fromLatin1(loanno), taxyear});
        tdb.db().commit();
    }
    // Read on the test's own connection in a fresh transaction.
    QVariant direct(const QString& sql)
    {
        // Ends whatever transaction an earlier read left open, so the read below starts a new one
        // and sees what other connections have committed since.
        tdb.db().commit();
        return tdb.db().scalar(sql);
    }
    int countDirect(const QString& sql) { return direct(sql).toInt(); }

    // The file behind this connection is the one that SetUp gives to ctx().dbfile and to ibquorin.
    qvtest::TempDatabase tdb;
    // Collects the texts of the messages shown; texts() lists them and last() gives the newest.
    qvtest::ScriptedDialogsGuard dialogs;
};

} // namespace

TEST_F(SqlHelpers, CountWithoutConditionRunsTheBareStatement)
{
    loan("ABC", "    1", "L1", 2023);
    loan("ABC", "    2", "L2", 2021);
    sqlvars().sqltable = QStringLiteral("qvloan");
    sqlvars().sqlfield = QStringLiteral("l6number");
    sqlvars().sqlwhere.clear();
    ASSERT_TRUE(qv::n410sqlcount());
    // With an empty condition nothing follows the table name, not even a blank. Both loans are
    // counted, whatever their tax year.
    EXPECT_EQ(sqlvars().sqltext, QStringLiteral("select count(l6number) as icount from qvloan"));
    EXPECT_EQ(sqlvars().sqlcount, 2);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(SqlHelpers, ValuesAreBoundAndNamesMustBeNames)
{
    employee("ABC", "    1", 100.0, 0, 0, "N");
    employee("ABC", "    2", 200.0, 0, 0, "N");
    sqlvars().sqltable = QStringLiteral("qvmaster");
    sqlvars().sqlfield = QStringLiteral("m1number");
    sqlvars().sqlwhere = QStringLiteral(" where m1name = ?");
    // The whole text is compared with m1name as one value and matches no one. Pasted between
    // quotes into the statement it would read as an "or" that is true for both rows, and the count
    // would be 2 instead of 0.
    sqlvars().sqlwherebinds = {QStringLiteral("x' or '1'='1")};
    ASSERT_TRUE(qv::n410sqlcount());
    EXPECT_EQ(sqlvars().sqlcount, 0);
    sqlvars().sqlwherebinds = {QStringLiteral("Name     2")};
    ASSERT_TRUE(qv::n410sqlcount());
    EXPECT_EQ(sqlvars().sqlcount, 1);

    // A table "name" that carries a statement is refused before anything runs.
    sqlvars().sqlwhere.clear();
    sqlvars().sqlwherebinds.clear();
    // A mark that no count here could give, so the 0 below shows that a refused statement also
    // resets the count and does not leave an old one standing.
    sqlvars().sqlcount = 99;
    sqlvars().sqltable = QStringLiteral("qvmaster; delete from qvmaster");
    EXPECT_FALSE(qv::n410sqlcount());
    EXPECT_EQ(sqlvars().sqlcount, 0);
    ASSERT_EQ(dialogs->texts().size(), 1);
    // The message carries the n400 prefix although n410sqlcount was called, and it quotes the
    // statement that was put together but not run.
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("n400 SQL did not work - sqltext select count(m1number)")));
    EXPECT_EQ(countDirect(QStringLiteral("select count(*) from qvmaster")), 2);

    // A name may hold letters, digits, underscore and dollar sign, does not start with a digit,
    // and has at most one dot, between table and column. So "qvmaster.m1number" passes while
    // "t.f.g", "1x" and the empty text do not.
    for (const char* bad : {"m1salary)", "1x", "a b", "", "t.f.g", "m1number--"}) EXPECT_FALSE(qv::isSqlName(QString::fromLatin1(bad))) << bad;
    for (const char* good : {"m1salary", "QVMASTER", "qvmaster.m1number", "rdb$relation_name"})
        EXPECT_TRUE(qv::isSqlName(QString::fromLatin1(good))) << good;
}

TEST_F(SqlHelpers, SumRunsOnlyWhenThereAreRows)
{
    sqlvars().sqltable = QStringLiteral("qvmaster");
    sqlvars().sqlfield = QStringLiteral("m1salary");
    sqlvars().sqlwhere = QStringLiteral(" where m1comp = ?");
    sqlvars().sqlwherebinds = {QStringLiteral("ABC")};
    // These marks show which outputs a call touches. With no matching rows, repsum2 goes from 55
    // to 0 and anyamount keeps its "X", because the helper counts first and stops there. A caller
    // that needs a reliable answer reads anyamount2, which is "N" in this case.
    sqlvars().anyamount = QStringLiteral("X");
    sqlvars().repsum2 = 55;
    ASSERT_TRUE(qv::n415addsql());
    EXPECT_EQ(sqlvars().sqlcount, 0);
    EXPECT_EQ(sqlvars().repsum2, 0.0);
    EXPECT_EQ(sqlvars().anyamount, QStringLiteral("X"));   // untouched: no sum was run
    EXPECT_EQ(sqlvars().anyamount2, QStringLiteral("N"));
    EXPECT_TRUE(sqlvars().sqltext.startsWith(QStringLiteral("select count(")));

    employee("ABC", "    1", 100.25, 0, 0, "N");
    employee("ABC", "    2", 200.5, 0, 0, "N");
    employee("XYZ", "    3", 1000.0, 0, 0, "N");
    ASSERT_TRUE(qv::n415addsql());
    // The two blanks before "where" are expected: the condition brings its own leading blank and
    // the sum statement adds another.
    EXPECT_EQ(sqlvars().sqltext, QStringLiteral("select sum(m1salary) as zamt1 from qvmaster  where m1comp = ?"));
    // 100.25 + 200.5 = 300.75; the 1000 of company XYZ is kept out by the bound company code.
    EXPECT_DOUBLE_EQ(sqlvars().repsum2, 300.75);
    EXPECT_EQ(sqlvars().anyamount, QStringLiteral("Y"));
    EXPECT_EQ(sqlvars().anyamount2, QStringLiteral("Y"));
}

TEST_F(SqlHelpers, FieldValueOfNullIsEmpty)
{
    employee("ABC", "    1", 100.0, 0, 0, "N");   // m1first stays null
    sqlvars().sqltable = QStringLiteral("qvmaster");
    sqlvars().sqlfield = QStringLiteral("m1number");
    sqlvars().sqlfield2 = QStringLiteral("m1first");
    sqlvars().sqlwhere = QStringLiteral(" where m1number = ?");
    sqlvars().sqlwherebinds = {QStringLiteral("    1")};
    // An old value, to show that a null column overwrites it with empty text. The count of 1 tells
    // this case apart from a row that was not found.
    sqlvars().sqlstring = QStringLiteral("old");
    ASSERT_TRUE(qv::n420sqlfield());
    EXPECT_EQ(sqlvars().sqlcount, 1);
    EXPECT_EQ(sqlvars().sqlstring, QString());

    sqlvars().sqlfield2 = QStringLiteral("m1name");
    ASSERT_TRUE(qv::n420sqlfield());
    EXPECT_EQ(sqlvars().sqlstring.trimmed(), QStringLiteral("Name     1"));

    // No row: no value is read.
    sqlvars().sqlwherebinds = {QStringLiteral("   77")};
    ASSERT_TRUE(qv::n420sqlfield());
    EXPECT_EQ(sqlvars().sqlcount, 0);
    // The name read by the previous call is gone too, so a missing row and a null column both give
    // empty text, and sqlcount is what separates them.
    EXPECT_EQ(sqlvars().sqlstring, QString());
}

TEST_F(SqlHelpers, JoinCount)
{
    employee("ABC", "    1", 100.0, 0, 0, "N");
    employee("ABC", "    2", 100.0, 0, 0, "N");
    // Employee 1 has two loans, employee 2 has none, and loan L3 belongs to a number without a
    // master row. The inner join keeps two pairs, so the result counts joined rows, not employees.
    // The join matches on the number alone and does not compare company codes.
    loan("ABC", "    1", "L1", 2023);
    loan("ABC", "    1", "L2", 2023);
    loan("ABC", "    9", "L3", 2023);
    sqlvars().sqltable = QStringLiteral("qvmaster");
    sqlvars().sqlfield = QStringLiteral("m1number");
    sqlvars().sqltable2 = QStringLiteral("qvloan");
    sqlvars().sqlfield2 = QStringLiteral("l6number");
    sqlvars().sqlwhere.clear();
    ASSERT_TRUE(qv::n408joinsql());
    EXPECT_EQ(sqlvars().sqltext,
              QStringLiteral("select count(m1number) as icount from qvmaster inner join qvloan on qvmaster.m1number=qvloan.l6number"));
    EXPECT_EQ(sqlvars().sqlcount, 2);
}

TEST_F(SqlHelpers, MasterCountsOfTheCurrentCompany)
{
    // The year and period decide the reference day against which leaving dates are compared. An
    // end year of 0 means the employee has not left.
    ctx().viewyear = 2024;
    ctx().c2taxyear = 2024;
    ctx().c2period = 1;
    //                 comp    number    salary endyr enddm absent
    employee("ABC", "    1", 100.0, 0, 0, "N");        // current, present
    employee("ABC", "    2", 100.0, 0, 0, "Y");        // current, absent
    // The end day equals the reference day of 1, which already counts as having left; to be active
    // the end day must be later.
    employee("ABC", "    3", 100.0, 2024, 1, "N");     // left on 1 January: not active in period 1
    // Day 40 lies between the two reference days used here, 1 and 60, so this employee is active
    // in the first call and gone in the second.
    employee("ABC", "    4", 100.0, 2024, 40, "N");    // leaves later in the year
    employee("ABC", "    5", 100.0, 2023, 300, "N");   // left last year
    employee("ABC", "    6", QVariant(), 0, 0, "N");   // no salary: count(m1salary) leaves it out
    employee("XYZ", "    7", 100.0, 0, 0, "N");        // another company
    ASSERT_TRUE(qv::n412mastercount());
    EXPECT_EQ(ctx().dayofyear, 1);   // period 1: 1 January
    // The two-digit year, which is the first index into yearenddays below.
    EXPECT_EQ(ctx().workyear, 24);
    EXPECT_EQ(ctx().viewperiod, 1);
    // Employees 1 to 5: number 6 has no salary and number 7 is of another company. Those who have
    // left are still included.
    EXPECT_EQ(sqlvars().empcountall, 5);
    EXPECT_EQ(sqlvars().empcountyear, 4);      // 1, 2, 3, 4
    EXPECT_EQ(sqlvars().empcountactive, 3);    // 1, 2, 4
    EXPECT_EQ(sqlvars().empcountpresent, 2);   // 1, 4

    // Period 3: the reference is the end of period 2 (29 February = day 60).
    ctx().c2period = 3;
    // The period before the current one supplies the reference day: 31 days of January plus 29 of
    // February make 60. The entry for period 3 supplies c3endday.
    ctx().yearenddays[24][2] = QStringLiteral("29/02/2024");
    ctx().yearenddays[24][3] = QStringLiteral("31/03/2024");
    ASSERT_TRUE(qv::n412mastercount());
    EXPECT_EQ(ctx().dayofyear, 60);
    EXPECT_EQ(ctx().c3endday, QStringLiteral("31/03/2024"));
    EXPECT_EQ(sqlvars().empcountactive, 2);    // 1, 2: employee 4 left on day 40
    EXPECT_EQ(sqlvars().empcountpresent, 1);
}

TEST_F(SqlHelpers, LoanCountAfter2022)
{
    loan("ABC", "    1", "L1", 2022);
    loan("ABC", "    1", "L2", 2023);
    loan("ABC", "    2", "L3", 2025);
    loan("XYZ", "    2", "L4", 2025);
    // L1 falls just before the first year counted and L4 is of another company, which leaves L2
    // and L3.
    ASSERT_TRUE(qv::n417loancount());
    EXPECT_EQ(sqlvars().loancount, 2);
}

TEST_F(SqlHelpers, SecondConnectionSeesOnlyCommittedRows)
{
    // SetUp adds no company row, and n00commit needs one to read back.
    tdb.db().exec(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period) values ('ABC', 'Old Name', 2)"));
    tdb.db().commit();
    // Posted through the data module, not committed yet.
    dm().ibquorin.exec(QStringLiteral("insert into qvloan (l6comp, l6number, l6loanno, l6taxyear) values ('ABC', '    1', 'L1', 2024)"));
    // Both flags are raised by hand so that the test can see n00commit lower them.
    sqlvars().commitpending = QStringLiteral("Y");
    ctx().pendingchanges = QStringLiteral("Y");
    ASSERT_TRUE(qv::n417loancount());
    // The new loan is still in ibquorin's open transaction, so the second connection cannot see
    // it. A screen that counts before committing would miss its own change.
    EXPECT_EQ(sqlvars().loancount, 0);
    qv::n00commit();
    EXPECT_EQ(sqlvars().commitpending, QStringLiteral("N"));
    EXPECT_EQ(ctx().pendingchanges, QStringLiteral("N"));
    // The company record was read again.
    EXPECT_EQ(ctx().c2name, QStringLiteral("Old Name"));
    EXPECT_EQ(ctx().c2period, 2);
    EXPECT_EQ(ctx().foundflag, QStringLiteral("Y"));
    ASSERT_TRUE(qv::n417loancount());
    EXPECT_EQ(sqlvars().loancount, 1);

    // Committed on another connection after the second connection's last statement: seen too.
    loan("ABC", "    2", "L2", 2024);
    ASSERT_TRUE(qv::n417loancount());
    // The second connection stayed open between the two counts, so its transaction must not hold
    // on to the picture it had at the first.
    EXPECT_EQ(sqlvars().loancount, 2);
}

TEST_F(SqlHelpers, StatementOnTheDataModuleConnection)
{
    employee("ABC", "    1", 100.0, 0, 0, "N");
    sqlvars().sqltext = QStringLiteral("update qvmaster set m1salary = ? where m1comp = ? and m1number = ?");
    // The values fill the question marks from left to right.
    sqlvars().sqlbinds = {250.0, QStringLiteral("ABC"), QStringLiteral("    1")};
    ASSERT_TRUE(qv::n403sqlnoamt());
    EXPECT_TRUE(dialogs->texts().isEmpty());
    // Committed: another connection sees it.
    EXPECT_EQ(direct(QStringLiteral("select m1salary from qvmaster")).toDouble(), 250.0);

    // A failing statement is reported with its text and error, and the caller is told.
    sqlvars().sqltext = QStringLiteral("update qvmaster set nosuchcolumn = 1");
    // The failing statement has no question marks, so the values of the previous one are removed
    // first.
    sqlvars().sqlbinds.clear();
    EXPECT_FALSE(qv::n403sqlnoamt());
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("n403 sqltext update qvmaster set nosuchcolumn = 1 is not working ")));
    // A longer message than the fixed wording means that the database error was added after it.
    EXPECT_GT(dialogs->last().size(), QStringLiteral("n403 sqltext update qvmaster set nosuchcolumn = 1 is not working ").size());
    EXPECT_FALSE(sqlvars().sqlerror.isEmpty());

    dialogs->clear();
    sqlvars().sqltext2 = QStringLiteral("delete from nosuchtable");
    EXPECT_FALSE(qv::n402sql2instr());
    // This helper works from sqltext2 and sqlbinds2, and its message ends without the database
    // error, unlike that of n403sqlnoamt.
    EXPECT_EQ(dialogs->last(), QStringLiteral("n402 sqltext2 delete from nosuchtable is not working"));
    sqlvars().sqltext2 = QStringLiteral("delete from qvmaster where m1number = ?");
    sqlvars().sqlbinds2 = {QStringLiteral("    1")};
    EXPECT_TRUE(qv::n402sql2instr());
    // Counted on the test's own connection, so the delete must have been committed by the helper.
    EXPECT_EQ(countDirect(QStringLiteral("select count(*) from qvmaster")), 0);
}

TEST_F(SqlHelpers, SelectOnTheSecondConnectionAndItsFailure)
{
    employee("ABC", "    1", 100.0, 0, 0, "N");
    employee("ABC", "    2", 300.0, 0, 0, "N");
    sqlvars().sqltext = QStringLiteral("select m1number, m1salary from qvmaster order by m1number");
    ASSERT_TRUE(qv::n400sqlinstr());
    ASSERT_EQ(sqlvars().sqlresult.rows.size(), 2u);
    // Column names are looked up without regard to case, and rows are numbered from 0, so row 1 is
    // employee 2. An unknown column gives an invalid QVariant instead of an error.
    EXPECT_EQ(sqlvars().sqlresult.value(QStringLiteral("M1SALARY"), 1).toDouble(), 300.0);
    EXPECT_FALSE(sqlvars().sqlresult.value(QStringLiteral("nosuch")).isValid());

    sqlvars().sqltext = QStringLiteral("select nosuch from qvmaster");
    EXPECT_FALSE(qv::n400sqlinstr());
    // The two rows of the earlier select are dropped on failure, so a caller cannot mistake them
    // for the new result.
    EXPECT_TRUE(sqlvars().sqlresult.isEmpty());
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("n400 SQL did not work - sqltext select nosuch from qvmaster ")));

    // The connection is usable again after a failure, and n404sqlfalse releases it.
    sqlvars().sqltext = QStringLiteral("select count(*) as icount from qvmaster");
    ASSERT_TRUE(qv::n400sqlinstr());
    EXPECT_EQ(sqlvars().sqlresult.value(QStringLiteral("icount")).toInt(), 2);
    qv::n404sqlfalse();
    EXPECT_FALSE(qv::SQLConnection1().isOpen());
}

// The second connection stays open between its statements with a transaction of its own; that
// transaction must not hold back the oldest active transaction of the database (which would keep
// every record version other connections leave from being collected, run after run), and it can
// write nothing.
TEST_F(SqlHelpers, SecondConnectionHoldsBackNoOtherTransaction)
{
    loan("ABC", "    1", "L1", 2024);
    ASSERT_TRUE(qv::n417loancount());
    EXPECT_EQ(sqlvars().loancount, 1);
    qv::Database& second = qv::SQLConnection1();
    ASSERT_TRUE(second.isOpen());
    // Remembers the number of the transaction the second connection is sitting in. Later
    // transactions get higher numbers, which is what the comparison below relies on.
    const qint64 idle = second.scalar(QStringLiteral("select current_transaction from rdb$database")).toLongLong();
    ASSERT_GT(idle, 0);

    // Work on the other connections goes on and is committed.
    dm().ibquorin.exec(QStringLiteral("update qvloan set l6taxyear = 2025 where l6comp = 'ABC'"));
    dm().ibquorin.commit();
    // Firebird's monitoring tables show one fixed picture per transaction, so the test's
    // connection needs a new transaction to see the present state.
    tdb.db().commit();
    const QVariant oldest = tdb.db().scalar(QStringLiteral("select mon$oldest_active from mon$database"));
    // A read-only, read-committed transaction does not count as active in Firebird, so the oldest
    // active one can be newer than the idle one.
    EXPECT_GT(oldest.toLongLong(), idle);
    // Confirms that the idle transaction still exists and is read-only. Otherwise the check above
    // would also pass if it had simply ended.
    EXPECT_EQ(tdb.db()
                  .scalar(QStringLiteral("select count(*) from mon$transactions where mon$transaction_id = ? and mon$read_only = 1"), {idle})
                  .toInt(),
              1);

    // It still sees what the others committed, and a write there is refused.
    ASSERT_TRUE(qv::n417loancount());
    EXPECT_EQ(sqlvars().loancount, 1);
    EXPECT_THROW(second.exec(QStringLiteral("delete from qvloan")), qv::DbError);
    EXPECT_EQ(countDirect(QStringLiteral("select count(*) from qvloan")), 1);
}
