// The rewrite of the transaction tables' key dates: conversion of each date form, leave rows that
// come together, rows of other companies untouched, collisions refused, and all-or-nothing.
#include "common/context.h"
#include "common/fixldates.h"
#include "db/qvdtmscr.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

TEST(FixDates, ConvertsEachDateForm)
{
    qv::ctx() = qv::Context{};
    struct Case {
        const char* text;
        // The table is part of the case because it decides the century of a two-digit year: loans
        // read 19 as 2019 and 99 as 1999, while medical expenses read 20 as 1920.
        qv::DateTable table;
        // The key form puts the year first with padded parts, so that text order is date order;
        // the second form is for reading, day first.
        const char* key;
        const char* dayFirst;
    } cases[] = {
        {"5/3/2019", qv::DateTable::Leave, "2019/03/05", "05/03/2019"},
        {"05/03/2019", qv::DateTable::Leave, "2019/03/05", "05/03/2019"},
        {"2019/03/05", qv::DateTable::Leave, "2019/03/05", "05/03/2019"},
        {"5/3/19", qv::DateTable::Loans, "2019/03/05", "05/03/2019"},
        {"5/3/99", qv::DateTable::Loans, "1999/03/05", "05/03/1999"},
        {"5/3/20", qv::DateTable::MedicalExpenses, "1920/03/05", "05/03/1920"},
        {"2024/12/31", qv::DateTable::MedicalExpenses, "2024/12/31", "31/12/2024"},
    };
    for (const auto& c : cases) {
        qv::ConvertedDate d = qv::convertTransactionDate(c.text, c.table);
        EXPECT_TRUE(d.ok) << c.text;
        EXPECT_EQ(d.keyDate, c.key) << c.text;
        EXPECT_EQ(d.dayFirst, c.dayFirst) << c.text;
    }
    // Unreadable input is reported through the ok flag: empty text, no date at all, and a day that
    // is not a number.
    for (const char* bad : {"", "abc", "x/3/2019"}) EXPECT_FALSE(qv::convertTransactionDate(bad, qv::DateTable::Leave).ok) << bad;
}

class FixDatesDb : public ::testing::Test {
protected:
    void SetUp() override { qv::ctx() = qv::Context{}; }
    qv::Database& db() { return company.db(); }
    // Apart from company, date, quantity and comment all columns are fixed, so two rows of one
    // company whose dates differ only in form share a key once converted. L3DATEFROM is left
    // unset.
    void leave(const char* comp, const char* from, double qty, const char* comment = "")
    {
        db().exec("INSERT INTO QVLTRAN (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM, L3QTY, L3PAYDATE, L3COMMENT) "
                  "VALUES (?, '    1', 2025, 3, 'AN', 'T', ?, ?, '31/03/2025', ?)",
                  {comp, from, qty, comment});
    }
    // Loan number and type are fixed, so here too equal dates in different forms meet on one key.
    void loan(const char* comp, const char* date, double amt)
    {
        db().exec("INSERT INTO QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5BINT) VALUES (?, '    1', 'L1', ?, 'R', ?, 7.5)",
                  {comp, date, amt});
    }
    void medical(const char* comp, const char* date, const char* refer)
    {
        db().exec("INSERT INTO QVMEDEXP (M5COMP, M5NUMBER, M5YEAR, M5PERIOD, M5DATE, M5REFER, M5AMT, M5CURR) VALUES (?, '    1', 2025, 3, ?, ?, 12.5, 'U')",
                  {comp, date, refer});
    }
    // Flattens a result to one text, with "|" between columns and a newline between rows. Values
    // are trimmed and a null becomes empty, so "5/3/2019|" means that the second column is not
    // filled. Queries returning several rows need ORDER BY for a stable comparison.
    QString all(const QString& sql) const
    {
        QStringList out;
        // The cast is there because this method is const while company.db() is not.
        QSqlQuery q = const_cast<FixDatesDb*>(this)->company.db().exec(sql);
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString().trimmed();
            out << row.join('|');
        }
        return out.join('\n');
    }
    qvtest::TempCompany company;
};

TEST_F(FixDatesDb, RewritesTheCompanysRowsAndMergesLeave)
{
    // This row and the next are both 5 March 2019 and become one. The expected quantity is 3.25:
    // 1.255 plus 2.0, held to two decimals.
    leave("ABC", "5/3/2019", 1.255);
    leave("ABC", "05/03/2019", 2.0, "A comment of exactly forty characters...");
    leave("ABC", "2019/04/01", 3.0);
    leave("XYZ", "5/3/2019", 9.0);
    loan("ABC", "7/8/19", 100);
    medical("ABC", "1/2/2025", "ABCD");
    db().commit();

    qv::FixDatesResult r = qv::fixTransactionDates(company.dm(), "ABC");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // Counts the rows left after merging: three leave rows of ABC become two, and the row of XYZ
    // is not included.
    EXPECT_EQ(r.leaveRows, 2);
    EXPECT_EQ(r.merged.size(), 1);
    EXPECT_EQ(all("SELECT L3FROM, L3DATEFROM, L3QTY, L3PAYDATE FROM QVLTRAN WHERE L3COMP = 'ABC' ORDER BY L3FROM"),
              "2019/03/05|05/03/2019|3.25|31/03/2025\n2019/04/01|01/04/2019|3|31/03/2025");
    // another company's rows are left as they were
    EXPECT_EQ(all("SELECT L3FROM, L3DATEFROM FROM QVLTRAN WHERE L3COMP = 'XYZ'"), "5/3/2019|");
    // columns the rewrite does not touch come back as they were
    EXPECT_EQ(all("SELECT L5DATE, L5TRANDATE, L5AMT, L5BINT FROM QVLNTRAN"), "2019/08/07|07/08/2019|100|7.5");
    EXPECT_EQ(all("SELECT M5DATE, M5DATEFROM, M5REFER, M5CURR FROM QVMEDEXP"), "2025/02/01|01/02/2025|ABCD|U");
    // a second run changes no date
    qv::FixDatesResult again = qv::fixTransactionDates(company.dm(), "ABC");
    ASSERT_TRUE(again.ok);
    // The keys are already in their final form, so nothing merges again and the quantity stays
    // 3.25 instead of being added twice.
    EXPECT_TRUE(again.merged.isEmpty());
    EXPECT_EQ(all("SELECT L3FROM, L3DATEFROM, L3QTY FROM QVLTRAN WHERE L3COMP = 'ABC' ORDER BY L3FROM"),
              "2019/03/05|05/03/2019|3.25\n2019/04/01|01/04/2019|3");
}

TEST_F(FixDatesDb, LoanRowsThatWouldCollideChangeNothing)
{
    // This leave row could be converted on its own; it is here to show that a collision among
    // loans holds back the other tables too.
    leave("ABC", "5/3/2019", 1);
    loan("ABC", "5/3/2019", 100);
    // Both loans would get the key date 2019/03/05. Leave quantities are added together in that
    // case, but loan amounts are not: the run is refused and the pair is listed as one collision.
    loan("ABC", "05/03/2019", 200);
    db().commit();
    qv::FixDatesResult r = qv::fixTransactionDates(company.dm(), "ABC");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.collisions.size(), 1);
    EXPECT_TRUE(r.message.startsWith("Nothing was changed")) << r.message.toStdString();
    EXPECT_EQ(all("SELECT L5DATE, L5AMT FROM QVLNTRAN ORDER BY L5AMT"), "5/3/2019|100\n05/03/2019|200");
    EXPECT_EQ(all("SELECT L3FROM FROM QVLTRAN"), "5/3/2019");
}

TEST_F(FixDatesDb, AFailureMidwayLeavesEveryTableAsItWas)
{
    leave("ABC", "5/3/2019", 1);
    medical("ABC", "1/2/2025", "R1");
    loan("ABC", "7/8/2019", 100);
    // the loan table refuses the new form, after the other two tables were rewritten
    db().exec("ALTER TABLE QVLNTRAN ADD CONSTRAINT CK_TESTONLY CHECK (L5DATE NOT LIKE '2019/%')");
    // Committed first, so that undoing the failed rewrite cannot take the test's own rows and
    // constraint with it.
    db().commit();
    qv::FixDatesResult r = qv::fixTransactionDates(company.dm(), "ABC");
    EXPECT_FALSE(r.ok);
    // This wording belongs to a failure during the writing; a collision found among the rows gives
    // the other message, "Nothing was changed".
    EXPECT_TRUE(r.message.startsWith("The dates could not be changed; nothing was changed")) << r.message.toStdString();
    // The old date is back and L3DATEFROM is empty again, so both columns of the rewrite were
    // undone.
    EXPECT_EQ(all("SELECT L3FROM, L3DATEFROM FROM QVLTRAN"), "5/3/2019|");
    EXPECT_EQ(all("SELECT M5DATE FROM QVMEDEXP"), "1/2/2025");
    EXPECT_EQ(all("SELECT L5DATE FROM QVLNTRAN"), "7/8/2019");
}

} // namespace
