// A select whose rows the engine hands over several to a fetch gives back the plain select's rows,
// value for value, whatever the number of rows against the lot's size; a select that is not of
// plain columns is not batched.
#include "db/batchedrows.h"
#include "db/database.h"
#include "db/fbrows.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets a database of its own holding 40 committed rows. K runs from 1 to 40 without a
// gap, so a condition K <= n selects exactly n rows, and the tests rely on that for their counts.
class Batched : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdb = std::make_unique<qvtest::TempDatabase>();
        qv::Database& db = tdb->db();
        db.exec("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, C CHAR(6), V VARCHAR(20), S SMALLINT, "
                "I INTEGER, B BIGINT, N NUMERIC(15,2), N4 NUMERIC(9,4), F FLOAT, D DOUBLE PRECISION)");
        // Firebird lets a new table be used only once the transaction that made it has committed,
        // so this must come before the insert is prepared.
        db.commit();
        // Every fifth row has nulls; the others values of every kind, texts padded and not.
        QSqlQuery& ins = db.prepared("INSERT INTO T (K, C, V, S, I, B, N, N4, F, D) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int k = 1; k <= 40; ++k) {
            const bool nulls = k % 5 == 0;
            // For k = 12 the text is "   12", five characters in a CHAR(6), so the column has
            // blanks on both sides. The ŵ in V takes two bytes in UTF-8, which sets byte lengths
            // apart from character lengths. B goes beyond 32 bits from the first row, and N4 steps
            // by exactly four decimals. In rows 5, 10 and so on up to 40, C, V and N are null.
            const QVariantList v{k, nulls ? QVariant() : QVariant(QString::number(k).rightJustified(5)),
                                 nulls ? QVariant() : QVariant(QString::fromUtf8("Chiŵeshe ") + QString::number(k)), -k,
                                 k * 1000003, qlonglong(k) * 9000000000LL, nulls ? QVariant() : QVariant(k * 1234.57 - 0.01),
                                 k * -0.0125, k * 1.5, k / 3.0};
            for (int i = 0; i < v.size(); ++i)
                ins.bindValue(i, v[i]);
            ASSERT_TRUE(ins.exec());
        }
        db.commit();
    }

    std::unique_ptr<qvtest::TempDatabase> tdb;
};

// The order matters: the comparison goes by position, and bytes(1) below counts on C being second.
const QStringList kColumns{"K", "C", "V", "S", "I", "B", "N", "N4", "F", "D"};

TEST_F(Batched, RowsComeBackAsThePlainSelectGivesThem)
{
    qv::Database& db = tdb->db();
    struct Case {
        int rows, perFetch;
    };
    // No row, fewer than a lot, one lot exactly, one more, several lots and a part.
    const Case cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 16}, {17, 16}, {40, 16}, {40, 1}, {40, 3}, {33, 32}};
    for (const Case& t : cases) {
        // The list {"K", "K"} names one column for each ? in the condition, in order; plain()
        // refuses a select where the two counts differ.
        const qv::BatchedSelect s{"T", kColumns, "K >= ? and K <= ? order by K", {"K", "K"}, t.perFetch};
        ASSERT_TRUE(s.plain());
        const QVariantList binds{1, t.rows};
        QList<QVariantList> expected;
        {
            // The plain rows are collected first, in a block that ends this query before the
            // batched one starts.
            QSqlQuery q = db.exec("SELECT " + kColumns.join(", ") + " FROM T WHERE K >= ? and K <= ? ORDER BY K", binds);
            qv::FbRows plain(q);
            while (plain.next()) {
                QVariantList row;
                for (int i = 0; i < kColumns.size(); ++i)
                    row << plain.value(i);
                expected << row;
            }
        }
        ASSERT_EQ(expected.size(), t.rows);
        QSqlQuery q = db.exec(s.statement(), binds);
        qv::BatchedRows rows(q, &s);
        int n = 0;
        while (rows.next()) {
            // Stops before a surplus row would index past the end of expected.
            ASSERT_LT(n, expected.size()) << t.rows << " rows, " << t.perFetch << " a fetch";
            const QVariantList& want = expected[n++];
            for (int i = 0; i < kColumns.size(); ++i) {
                const std::string where = std::to_string(t.rows) + " rows by " + std::to_string(t.perFetch) + ", row " + std::to_string(n)
                                          + " column " + kColumns[i].toStdString();
                EXPECT_EQ(rows.isNull(i), want[i].isNull()) << where;
                // Doubles are compared exactly, as both readings start from the same stored value.
                // Null columns go through the conversions too, where a null QVariant gives 0 and
                // an empty string.
                EXPECT_EQ(rows.toDouble(i), want[i].toDouble()) << where;
                EXPECT_EQ(rows.toInt(i), want[i].toInt()) << where;
                EXPECT_EQ(rows.toString(i), want[i].toString()) << where;
            }
            EXPECT_EQ(QString::fromUtf8(rows.bytes(1)), want[1].toString());
        }
        EXPECT_EQ(n, t.rows) << t.perFetch << " a fetch";
        EXPECT_FALSE(rows.failed());
        EXPECT_FALSE(rows.next()) << "the end stays the end";
    }
}

TEST_F(Batched, WithoutTheBlockThePlainSelectIsReadAsItIs)
{
    qv::Database& db = tdb->db();
    QSqlQuery q = db.exec("SELECT K, C FROM T WHERE K <= 3 ORDER BY K");
    qv::BatchedRows rows(q);
    int n = 0;
    // K starts at 1 and rises by one, so the count of rows read is also the expected key.
    while (rows.next())
        EXPECT_EQ(rows.toInt(0), ++n);
    EXPECT_EQ(n, 3);
}

TEST_F(Batched, OnlyPlainColumnsAreBatched)
{
    const auto plain = [](QStringList cols, QString where, QStringList params) {
        return qv::BatchedSelect{"T", cols, where, params}.plain();
    };
    EXPECT_TRUE(plain({"K", "N4"}, "K > ?", {"K"}));
    EXPECT_FALSE(plain({"K", "N + 1"}, "K > ?", {"K"})) << "an expression has no column's type";
    EXPECT_FALSE(plain({"K", "(select max(k) from t)"}, "K > ?", {"K"}));
    EXPECT_FALSE(plain({"0"}, "K > ?", {"K"}));
    EXPECT_FALSE(plain({}, "K > ?", {"K"}));
    EXPECT_FALSE(plain({"K"}, "K > ? and K < ?", {"K"})) << "every value of the condition needs its type";
}

TEST_F(Batched, AFailedReadIsNoEnd)
{
    qv::Database& db = tdb->db();
    const qv::BatchedSelect s{"T", kColumns, "K >= ? order by K", {"K"}, 4};
    QSqlQuery q = db.exec(s.statement(), {1});
    qv::BatchedRows rows(q, &s);
    // This row and the three after it use up the first lot of 4, so the next() after the commit
    // has to fetch again.
    ASSERT_TRUE(rows.next());
    for (int k = 2; k <= 4; ++k)
        ASSERT_TRUE(rows.next());
    db.commit();
    EXPECT_FALSE(rows.next());
    // next() gives false both at the end and on an error; failed() is what tells a caller which of
    // the two it was.
    EXPECT_TRUE(rows.failed()) << "the rows of an ended transaction are gone: that is no end of the rows";
}

} // namespace
