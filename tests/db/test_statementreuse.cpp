// Statements the connection keeps for the next use of the same text within a transaction: each
// run still gets its own values, two results of one text at once stay apart, and nothing kept
// outlives the transaction or a schema change.
#include "db/database.h"
#include "db/fbdriver.h"
#include "db/table.h"
#include "support/fixtures.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

namespace {

class StatementReuse : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdb = std::make_unique<qvtest::TempDatabase>();
        db().exec("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), AMT DOUBLE PRECISION)");
        db().commit();
    }
    qv::Database& db() { return tdb->db(); }
    qv::FbDriver& driver() { return *qobject_cast<qv::FbDriver*>(db().sql().driver()); }
    quint64 prepared() { return driver().statementsPrepared(); }

    std::unique_ptr<qvtest::TempDatabase> tdb;
};

TEST_F(StatementReuse, OneTextIsPreparedOnceInATransactionAndEachRunHasItsOwnValues)
{
    const quint64 before = prepared();
    for (int k = 1; k <= 40; ++k)
        db().exec("INSERT INTO T (K, NAME, AMT) VALUES (?, ?, ?)", {k, QString("Row %1").arg(k), k * 1.5});
    EXPECT_EQ(prepared() - before, 1u);
    for (int k : {7, 1, 40, 13}) {
        QSqlQuery q = db().exec("SELECT NAME, AMT FROM T WHERE K = ?", {k});
        ASSERT_TRUE(q.next()) << k;
        EXPECT_EQ(q.value(0).toString(), QString("Row %1").arg(k));
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), k * 1.5);
        EXPECT_FALSE(q.next());
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T WHERE K > ?", {35}).toInt(), 5);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T WHERE K > ?", {0}).toInt(), 40);
    db().exec("UPDATE T SET AMT = ? WHERE K = ?", {100.0, 3});
    db().exec("UPDATE T SET AMT = ? WHERE K = ?", {200.0, 4});
    EXPECT_DOUBLE_EQ(db().scalar("SELECT SUM(AMT) FROM T WHERE K IN (3, 4)").toDouble(), 300.0);
    // insert, select, count, update, sum: each text once
    EXPECT_EQ(prepared() - before, 5u);
    // A cursor opened again reads through the same statement (the first opening also reads the
    // table's layout).
    quint64 cursors = prepared();
    for (int i = 0; i < 3; ++i) {
        if (i == 1)
            cursors = prepared();
        qv::Table t(db(), "ttbl", "T");
        t.open();
        int rows = 0;
        for (t.first(); !t.eof(); t.next())
            ++rows;
        EXPECT_EQ(rows, 40);
    }
    EXPECT_EQ(prepared() - cursors, 0u);
}

TEST_F(StatementReuse, ATakenStatementKeepsItsDescription)
{
    // The columns and the parameters of a statement taken again are those it was prepared with:
    // names and types of the row, a text parameter cut at its declared length, a number at its type.
    const quint64 before = prepared();
    const QString insert = "INSERT INTO T (K, NAME, AMT) VALUES (?, ?, ?)";
    for (int k = 1; k <= 3; ++k)
        db().exec(insert, {k, QString("%1 a name longer than twenty").arg(k), QString("%1.25").arg(k)});
    const QString select = "SELECT K, NAME, AMT FROM T WHERE K = ?";
    for (int k = 1; k <= 3; ++k) {
        QSqlQuery q = db().exec(select, {k});
        const QSqlRecord rec = q.record();
        ASSERT_EQ(rec.count(), 3) << k;
        EXPECT_EQ(rec.fieldName(0), "K");
        EXPECT_EQ(rec.fieldName(1), "NAME");
        EXPECT_EQ(rec.field(2).metaType().id(), QMetaType::Double);
        ASSERT_TRUE(q.next()) << k;
        EXPECT_EQ(q.value(0).toInt(), k);
        EXPECT_EQ(q.value(1).toString(), QString("%1 a name longer than twenty").arg(k).left(20));
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), k + 0.25);
    }
    EXPECT_EQ(prepared() - before, 2u);
}

TEST_F(StatementReuse, RowsChangedAreThoseOfTheLastRunOfTheResult)
{
    for (int k = 1; k <= 6; ++k)
        db().exec("INSERT INTO T (K, NAME) VALUES (?, ?)", {k, k % 2 ? "odd" : "even"});
    struct Case {
        QString sql;
        QVariantList binds;
        int rows;
    };
    const Case cases[] = {
        {"UPDATE T SET AMT = ? WHERE NAME = ?", {1.0, "odd"}, 3},
        {"UPDATE T SET AMT = ? WHERE NAME = ?", {2.0, "none"}, 0},
        {"UPDATE T SET AMT = ? WHERE K > ?", {3.0, 1}, 5},
        {"DELETE FROM T WHERE K = ?", {6}, 1},
        {"INSERT INTO T (K) VALUES (?)", {7}, 1},
    };
    for (const Case& c : cases) {
        QSqlQuery q = db().exec(c.sql, c.binds);
        // Other statements in between, one of them of the same text, do not change its count.
        db().exec(c.sql.startsWith("INSERT") ? "UPDATE T SET AMT = 0 WHERE K < 0" : "INSERT INTO T (K) VALUES (100)");
        db().exec("DELETE FROM T WHERE K = 100");
        EXPECT_EQ(q.numRowsAffected(), c.rows) << qPrintable(c.sql);
    }
    // The same query run again counts its new run; its count stays readable after the commit.
    QSqlQuery& q = db().prepared("UPDATE T SET NAME = ? WHERE K <= ?");
    for (int upTo : {2, 4, 0}) {
        q.bindValue(0, "again");
        q.bindValue(1, upTo);
        ASSERT_TRUE(q.exec());
        EXPECT_EQ(q.numRowsAffected(), upTo) << upTo;
    }
    QSqlQuery last = db().exec("UPDATE T SET NAME = ? WHERE K >= ?", {"late", 3});
    db().commit();
    EXPECT_EQ(last.numRowsAffected(), 4);   // 3, 4, 5 and 7
}

TEST_F(StatementReuse, TwoResultsOfOneTextAtOnceKeepTheirOwnRows)
{
    for (int k = 1; k <= 6; ++k)
        db().exec("INSERT INTO T (K, NAME) VALUES (?, ?)", {k, QString("N%1").arg(k)});
    const QString sql = "SELECT K FROM T WHERE K >= ? ORDER BY K";
    QSqlQuery outer = db().exec(sql, {2});
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(outer.value(0).toInt(), 2);
    {
        QSqlQuery inner = db().exec(sql, {5});
        QList<int> seen;
        while (inner.next())
            seen << inner.value(0).toInt();
        EXPECT_EQ(seen, QList<int>({5, 6}));
    }
    // The inner result's statement is kept now; the outer one goes on where it was.
    QList<int> rest;
    while (outer.next())
        rest << outer.value(0).toInt();
    EXPECT_EQ(rest, QList<int>({3, 4, 5, 6}));
    // The kept statement serves the next result of that text from the start.
    QSqlQuery again = db().exec(sql, {6});
    ASSERT_TRUE(again.next());
    EXPECT_EQ(again.value(0).toInt(), 6);
    EXPECT_FALSE(again.next());
}

TEST_F(StatementReuse, NothingKeptOutlivesItsTransaction)
{
    db().exec("INSERT INTO T (K, NAME) VALUES (?, ?)", {1, "A"});
    db().scalar("SELECT NAME FROM T WHERE K = ?", {1});
    EXPECT_GT(driver().keptStatements(), 0);
    db().commit();
    EXPECT_EQ(driver().keptStatements(), 0);

    db().exec("INSERT INTO T (K, NAME) VALUES (?, ?)", {2, "B"});
    EXPECT_GT(driver().keptStatements(), 0);
    db().rollback();
    EXPECT_EQ(driver().keptStatements(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T").toInt(), 1);

    // Another connection may change the table once our transaction has ended.
    db().scalar("SELECT NAME FROM T WHERE K = ?", {1});
    db().commit();
    qv::Database other(qvtest::uniqueConnectionName("other"));
    other.setDatabaseName(tdb->fileName());
    other.open();
    EXPECT_NO_THROW({
        other.exec("DROP TABLE T");
        other.commit();
    });
    other.close();
}

TEST_F(StatementReuse, ASchemaChangeDropsWhatWasKept)
{
    db().exec("INSERT INTO T (K, NAME) VALUES (?, ?)", {1, "A"});
    QSqlQuery q = db().exec("SELECT * FROM T WHERE K = ?", {1});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.record().count(), 3);
    q = QSqlQuery();
    EXPECT_GT(driver().keptStatements(), 0);
    db().exec("ALTER TABLE T ADD EXTRA INTEGER");
    EXPECT_EQ(driver().keptStatements(), 0);
    db().commit();
    db().forgetMeta();
    QSqlQuery after = db().exec("SELECT * FROM T WHERE K = ?", {1});
    ASSERT_TRUE(after.next());
    EXPECT_EQ(after.record().count(), 4);
    after = QSqlQuery();

    // A table read in this transaction can be dropped in it.
    db().scalar("SELECT COUNT(*) FROM T WHERE K > ?", {0});
    EXPECT_NO_THROW({
        db().exec("DROP TABLE T");
        db().commit();
    });
    EXPECT_FALSE(db().tableExists("T"));
}

TEST_F(StatementReuse, KeepsNoMoreThanItsLimit)
{
    for (int k = 0; k < qv::FbDriver::kMaxKeptStatements + 20; ++k)
        db().scalar(QString("SELECT COUNT(*) FROM T WHERE K > %1").arg(k));
    EXPECT_EQ(driver().keptStatements(), qv::FbDriver::kMaxKeptStatements);
    // A statement that does not prepare is not kept, and the connection goes on.
    const int kept = driver().keptStatements();
    EXPECT_THROW(db().exec("SELECT NOSUCH FROM T"), qv::DbError);
    EXPECT_EQ(driver().keptStatements(), kept);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T WHERE K > 0").toInt(), 0);

    // With no room, every use prepares its statement, as a connection did before keeping any.
    db().commit();
    driver().setKeptStatementLimit(0);
    const quint64 before = prepared();
    for (int k = 1; k <= 3; ++k)
        db().exec("INSERT INTO T (K) VALUES (?)", {k});
    EXPECT_EQ(prepared() - before, 3u);
    EXPECT_EQ(driver().keptStatements(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T").toInt(), 3);
}

} // namespace
