// The connection on a real Firebird database: values of every column type there and back, a
// statement kept prepared and run again with other values, rows changed, lock waits that end,
// and a run's one transaction (commits inside it commit nothing; a rollback undoes all of it).
#include "db/database.h"
#include "db/fbrows.h"
#include "db/table.h"
#include "support/fixtures.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace {

class Driver : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdb = std::make_unique<qvtest::TempDatabase>();
        qv::Database& db = tdb->db();
        db.exec("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, C CHAR(6), V VARCHAR(20), S SMALLINT, "
                "I INTEGER, B BIGINT, N NUMERIC(15,2), N4 NUMERIC(9,4), F FLOAT, D DOUBLE PRECISION, DT DATE, "
                "TM TIME, TS TIMESTAMP, BL BLOB SUB_TYPE 0, TX BLOB SUB_TYPE 1, BO BOOLEAN)");
        db.commit();
    }

    // A second connection on the same file, as another station or another window would have.
    std::unique_ptr<qv::Database> other(int lockTimeout)
    {
        auto o = std::make_unique<qv::Database>(qvtest::uniqueConnectionName("other"));
        o->setDatabaseName(tdb->fileName());
        o->setLockTimeout(lockTimeout);
        o->open();
        return o;
    }

    int count(qv::Database& db, const QString& where = {})
    {
        return db.scalar("SELECT COUNT(*) FROM T" + (where.isEmpty() ? QString() : " WHERE " + where)).toInt();
    }

    std::unique_ptr<qvtest::TempDatabase> tdb;
};

TEST_F(Driver, EveryColumnTypeComesBackAsWritten)
{
    qv::Database& db = tdb->db();
    const QDate day(2025, 2, 28);
    const QDateTime stamp(QDate(2024, 12, 31), QTime(23, 59, 58, 125));
    const QByteArray bytes("\x00\x01\xff\x7f binary", 12);
    const QString longText = QString("ZWG ").repeated(5000);   // more than one blob segment
    db.exec("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {1, "Moyo", QString::fromUtf8("Chiŵeshe"), 7, -123456, qlonglong(9000000000LL), 1234567.89, 0.0125, 1.5,
             -2.25, day, QTime(8, 30, 15), stamp, bytes, longText, true});
    QSqlQuery q = db.exec("SELECT C, V, S, I, B, N, N4, F, D, DT, TM, TS, BL, TX, BO FROM T WHERE K = 1");
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toString().startsWith("Moyo  ")) << "CHAR comes back padded as stored";
    EXPECT_EQ(q.value(0).toString().trimmed(), "Moyo");
    EXPECT_EQ(q.value(1).toString(), QString::fromUtf8("Chiŵeshe"));
    EXPECT_EQ(q.value(2).toInt(), 7);
    EXPECT_EQ(q.value(3).toInt(), -123456);
    EXPECT_EQ(q.value(4).toLongLong(), 9000000000LL);
    EXPECT_EQ(q.value(5).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 1234567.89);
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 0.0125);
    EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(q.value(8).toDouble(), -2.25);
    EXPECT_EQ(q.value(9).toDate(), day);
    EXPECT_EQ(q.value(10).toTime(), QTime(8, 30, 15));
    EXPECT_EQ(q.value(11).toDateTime(), stamp);
    EXPECT_EQ(q.value(12).toByteArray(), bytes);
    EXPECT_EQ(QString::fromUtf8(q.value(13).toByteArray()), longText);
    EXPECT_TRUE(q.value(14).toBool());
    EXPECT_FALSE(q.next());
}

TEST_F(Driver, NullsAndConvertedBinds)
{
    qv::Database& db = tdb->db();
    // Nulls of every kind; numbers given as text and amounts rounded to the column's scale.
    db.exec("INSERT INTO T (K, C, N, DT, TS, BL) VALUES (?, ?, ?, ?, ?, ?)",
            {2, QVariant(), "12.345", QVariant(QMetaType(QMetaType::QDate)), QVariant(), QVariant()});
    QSqlQuery q = db.exec("SELECT C, N, DT, TS, BL, I FROM T WHERE K = 2");
    ASSERT_TRUE(q.next());
    for (int i : {0, 2, 3, 4, 5}) EXPECT_TRUE(q.value(i).isNull()) << "column " << i;
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 12.35) << "rounded half up at two places";
    EXPECT_EQ(db.scalar("SELECT K FROM T WHERE N = ?", {12.35}).toInt(), 2);
}

TEST_F(Driver, PreparedStatementRunAgainWithLongerAndShorterValues)
{
    qv::Database& db = tdb->db();
    // Each run binds afresh: a short value must not cut the next, longer one.
    QSqlQuery& ins = db.prepared("INSERT INTO T (K, V, C) VALUES (?, ?, ?)");
    const QStringList texts{"ab", "a much longer text", "", "mid size"};
    for (int i = 0; i < texts.size(); ++i) {
        ins.bindValue(0, 10 + i);
        ins.bindValue(1, texts[i]);
        ins.bindValue(2, texts[i]);
        ASSERT_TRUE(ins.exec()) << qv::sqlErrorText(ins).toStdString();
    }
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(db.scalar("SELECT V FROM T WHERE K = ?", {10 + i}).toString(), texts[i]);
        EXPECT_EQ(db.scalar("SELECT TRIM(C) FROM T WHERE K = ?", {10 + i}).toString(), texts[i].left(6))
            << "text longer than a CHAR column is cut to it";
    }
}

TEST_F(Driver, RowsChangedAreCounted)
{
    qv::Database& db = tdb->db();
    for (int k = 1; k <= 5; ++k) db.exec("INSERT INTO T (K, I) VALUES (?, ?)", {k, k % 2});
    EXPECT_EQ(db.exec("UPDATE T SET S = 1 WHERE I = 1").numRowsAffected(), 3);
    EXPECT_EQ(db.exec("DELETE FROM T WHERE K > 3").numRowsAffected(), 2);
    EXPECT_EQ(db.exec("UPDATE T SET S = 2 WHERE K = 99").numRowsAffected(), 0);
}

TEST_F(Driver, ABadStatementIsAnErrorNamingIt)
{
    try {
        tdb->db().exec("SELECT NOSUCH FROM T");
        FAIL() << "no error";
    } catch (const qv::DbError& e) {
        EXPECT_TRUE(e.message().contains("SELECT NOSUCH FROM T"));
        EXPECT_TRUE(e.message().contains("NOSUCH"));
        EXPECT_FALSE(e.isLockConflict());
    }
}

TEST_F(Driver, LockHeldByAnotherConnectionEndsWithAClearError)
{
    qv::Database& db = tdb->db();
    db.exec("INSERT INTO T (K, I) VALUES (1, 0)");
    db.commit();
    db.exec("UPDATE T SET I = 1 WHERE K = 1");   // held, not committed
    for (int wait : {0, 1}) {
        auto o = other(wait);
        try {
            o->exec("UPDATE T SET I = 2 WHERE K = 1");
            FAIL() << "the second update went through a held row (wait " << wait << ")";
        } catch (const qv::DbError& e) {
            EXPECT_TRUE(e.isLockConflict());
            EXPECT_TRUE(e.message().startsWith(qv::lockConflictText()));
        }
        o->rollback();
    }
    db.commit();
    auto o = other(1);
    EXPECT_EQ(o->exec("UPDATE T SET I = 2 WHERE K = 1").numRowsAffected(), 1) << "free once committed";
}

TEST_F(Driver, ReadersSeeCommittedWorkWithoutWaiting)
{
    qv::Database& db = tdb->db();
    auto o = other(1);
    db.exec("INSERT INTO T (K) VALUES (1)");
    EXPECT_EQ(count(*o), 0) << "uncommitted work is not seen";
    db.commit();
    EXPECT_EQ(count(*o), 1) << "read committed: seen without a new transaction";
}

TEST_F(Driver, RunCommitsWholeOrNothing)
{
    qv::Database& db = tdb->db();
    auto o = other(1);
    for (bool ok : {false, true}) {
        db.exec("DELETE FROM T");
        db.commit();
        db.beginRun();
        db.exec("INSERT INTO T (K) VALUES (1)");
        db.commit();   // inside the run: commits nothing
        db.exec("INSERT INTO T (K) VALUES (2)");
        db.commitRetaining();
        EXPECT_EQ(count(*o), 0) << "nothing of the run is visible before its end";
        EXPECT_EQ(count(db), 2) << "the run sees its own rows";
        db.endRun(ok);
        EXPECT_EQ(count(*o), ok ? 2 : 0);
    }
}

TEST_F(Driver, RunPostsWhatWasPendingBeforeItStarts)
{
    qv::Database& db = tdb->db();
    qv::Table t(db, "ttbl", "T");
    t.open();
    t.append();
    t.field("k").setInteger(5);
    db.beginRun();   // the pending row belongs to the work before the run
    db.exec("INSERT INTO T (K) VALUES (6)");
    db.endRun(false);
    EXPECT_EQ(count(db), 1);
    EXPECT_EQ(count(db, "K = 5"), 1);
}

TEST_F(Driver, RollbackInsideARunBreaksIt)
{
    qv::Database& db = tdb->db();
    db.beginRun();
    db.exec("INSERT INTO T (K) VALUES (1)");
    db.beginRun();   // an inner run joins the outer one
    db.rollback();
    db.exec("INSERT INTO T (K) VALUES (2)");
    db.endRun(true);
    EXPECT_TRUE(db.inRun());
    EXPECT_THROW(db.endRun(true), qv::DbError) << "a broken run cannot commit";
    EXPECT_FALSE(db.inRun());
    EXPECT_EQ(count(db), 0);
}

TEST_F(Driver, ARunStoppedByAHeldRowKeepsNothing)
{
    qv::Database& db = tdb->db();
    db.exec("INSERT INTO T (K, I) VALUES (1, 0)");
    db.commit();
    auto o = other(0);
    o->exec("UPDATE T SET I = 9 WHERE K = 1");   // another station holds the row
    db.setLockTimeout(0);
    db.beginRun();
    db.exec("INSERT INTO T (K) VALUES (2)");
    try {
        db.exec("UPDATE T SET I = 1 WHERE K = 1");
        db.endRun(true);
        FAIL() << "the run went through a held row";
    } catch (const qv::DbError& e) {
        EXPECT_TRUE(e.isLockConflict());
        db.endRun(false);
    }
    o->rollback();
    EXPECT_EQ(count(db), 1);
    EXPECT_EQ(count(db, "I = 0"), 1);
}

TEST_F(Driver, ValuesBoundByPositionInAnyOrderOrAddedInTurn)
{
    qv::Database& db = tdb->db();
    QSqlQuery& ins = db.prepared("INSERT INTO T (K, V, I, D) VALUES (?, ?, ?, ?)");
    // bound out of order, then a second run with one value left as it was and one set to null
    ins.bindValue(3, 2.5);
    ins.bindValue(1, "first");
    ins.bindValue(0, 1);
    ins.bindValue(2, 10);
    EXPECT_EQ(ins.boundValues(), QVariantList({1, "first", 10, 2.5}));
    ASSERT_TRUE(ins.exec());
    ins.bindValue(0, 2);
    ins.bindValue(2, QVariant());
    ASSERT_TRUE(ins.exec());
    // added in turn, as addBindValue does
    QSqlQuery add(db.sql());
    ASSERT_TRUE(add.prepare("INSERT INTO T (K, V, I, D) VALUES (?, ?, ?, ?)"));
    for (const QVariant& v : QVariantList{3, "third", 30, -1.0})
        add.addBindValue(v);
    ASSERT_TRUE(add.exec());
    add.addBindValue(4);
    add.addBindValue("fourth");
    add.addBindValue(40);
    add.addBindValue(4.0);
    ASSERT_TRUE(add.exec());
    QStringList rows;
    QSqlQuery q = db.exec("SELECT K, V, I, D FROM T ORDER BY K");
    while (q.next())
        rows << QStringList({q.value(0).toString(), q.value(1).toString(), q.value(2).isNull() ? "<null>" : q.value(2).toString(),
                             q.value(3).toString()})
                    .join(',');
    EXPECT_EQ(rows.join(' '), "1,first,10,2.5 2,first,<null>,2.5 3,third,30,-1 4,fourth,40,4");
    // fewer values than marks is an error, not a run with stale values
    QSqlQuery few(db.sql());
    ASSERT_TRUE(few.prepare("UPDATE T SET I = ? WHERE K = ?"));
    few.bindValue(0, 5);
    EXPECT_FALSE(few.exec());
}

TEST_F(Driver, NamedPlaceholdersAndColonsInTextStillWork)
{
    qv::Database& db = tdb->db();
    db.exec("INSERT INTO T (K, V, TM) VALUES (?, ?, '08:30:00')", {1, "a:b"});
    QSqlQuery named(db.sql());
    ASSERT_TRUE(named.prepare("SELECT K FROM T WHERE V = :v AND K = :k"));
    named.bindValue(":k", 1);
    named.bindValue(":v", "a:b");
    ASSERT_TRUE(named.exec());
    ASSERT_TRUE(named.next());
    EXPECT_EQ(named.value(0).toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT V FROM T WHERE TM = '08:30:00' AND K = ?", {1}).toString(), "a:b");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T WHERE V = 'a:b'").toInt(), 1);
    EXPECT_EQ(db.exec("SELECT K FROM T WHERE K = ?", {1}).lastQuery(), "SELECT K FROM T WHERE K = ?");
}

// The typed reader gives what the query's values give, column by column: numbers of every kind
// (scaled ones too), CHAR padded as stored, VARCHAR, nulls as 0 / empty; a read whose transaction
// ended is a failure, not an early end.
TEST_F(Driver, TypedRowsGiveTheQueryValues)
{
    qv::Database& db = tdb->db();
    db.exec("INSERT INTO T (K, C, V, S, I, B, N, N4, F, D) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {1, "  12", QString::fromUtf8("Chiŵeshe"), -7, 2147483647, qlonglong(9000000000LL), 1234567.89, -0.0125, 1.5, 0.1});
    db.exec("INSERT INTO T (K, C, V, S, I, B, N, N4, F, D) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {2, "x", "", 0, -1, qlonglong(-5), -0.01, 9.9999, -2.75, -1e300});
    db.exec("INSERT INTO T (K) VALUES (3)");
    const QString sql = "SELECT K, C, V, S, I, B, N, N4, F, D, 0, CAST(2.5 AS NUMERIC(9,2)) FROM T ORDER BY K";
    QList<QVariantList> expected;
    {
        QSqlQuery q = db.exec(sql);
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < 12; ++i) row << q.value(i);
            expected << row;
        }
    }
    QSqlQuery q = db.exec(sql);
    qv::FbRows rows(q);
    ASSERT_EQ(rows.columns(), 12);
    int n = 0;
    while (rows.next()) {
        ASSERT_LT(n, expected.size());
        const QVariantList& want = expected[n++];
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(rows.isNull(i), want[i].isNull()) << "row " << n << " column " << i;
            EXPECT_EQ(rows.toDouble(i), want[i].toDouble()) << "row " << n << " column " << i;
            EXPECT_EQ(rows.toInt(i), want[i].toInt()) << "row " << n << " column " << i;
            EXPECT_EQ(rows.toString(i), want[i].toString()) << "row " << n << " column " << i;
        }
        for (int i : {1, 2})
            EXPECT_EQ(QString::fromUtf8(rows.bytes(i)), want[i].toString()) << "row " << n << " column " << i;
    }
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(rows.failed());
    EXPECT_FALSE(rows.next()) << "the end stays the end";

    QSqlQuery cut = db.exec("SELECT K FROM T ORDER BY K");
    qv::FbRows part(cut);
    ASSERT_TRUE(part.next());
    EXPECT_EQ(part.toInt(0), 1);
    db.commit();
    EXPECT_FALSE(part.next());
    EXPECT_TRUE(part.failed()) << "the rows of an ended transaction are gone: that is no end of the rows";
    EXPECT_FALSE(part.errorText().isEmpty());
}

// One prepared statement run again and again: a null after a value, a value after a null, values
// of another type than the last run's, text longer than its column. Each run stores what that run
// bound, whatever the runs before it bound.
TEST_F(Driver, APreparedStatementRunAgainStoresEachRunsOwnValues)
{
    qv::Database& db = tdb->db();
    const QVariant null;
    const QDate day(2025, 1, 31);
    const QDateTime stamp(QDate(2025, 2, 1), QTime(10, 0));
    struct Run {
        QVariantList bound;      // V, C, I, N, D, DT, TS, BO
        QVariantList expected;   // as read back (C without its padding)
    };
    const std::vector<Run> runs{
        {{"abc", "xy", 5, 1.25, 2.5, day, stamp, true}, {"abc", "xy", 5, 1.25, 2.5, day, stamp, true}},
        {{null, null, null, null, null, null, null, null}, {null, null, null, null, null, null, null, null}},
        {{12, 2.5, 2.6, "7.125", qlonglong(4), stamp, day, 0},
         {"12", "2.5", 3, 7.13, 4.0, stamp.date(), QDateTime(day, QTime(0, 0)), false}},
        {{QString("x").repeated(25), QString::fromUtf8("Chiŵeshe"), "41", qlonglong(3), -0.5,
          QVariant(QMetaType(QMetaType::QDate)), null, true},
         {QString("x").repeated(20), QString::fromUtf8("Chiŵes"), 41, 3.0, -0.5, null, null, true}},
        {{"", "a", null, null, 1e-3, QDate(2024, 2, 29), stamp, false},
         {"", "a", null, null, 1e-3, QDate(2024, 2, 29), stamp, false}},
        {{"abc", "xy", 5, 1.25, 2.5, day, stamp, true}, {"abc", "xy", 5, 1.25, 2.5, day, stamp, true}},
    };
    QSqlQuery& ins = db.prepared("INSERT INTO T (K, V, C, I, N, D, DT, TS, BO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (size_t r = 0; r < runs.size(); ++r) {
        ins.bindValue(0, int(r));
        for (int i = 0; i < 8; ++i) ins.bindValue(i + 1, runs[r].bound[i]);
        ASSERT_TRUE(ins.exec()) << "run " << r << ": " << qv::sqlErrorText(ins).toStdString();
    }
    QSqlQuery& sel = db.prepared("SELECT V, C, I, N, D, DT, TS, BO FROM T WHERE K = ?");
    for (size_t r = 0; r < runs.size(); ++r) {
        sel.bindValue(0, int(r));
        ASSERT_TRUE(sel.exec());
        ASSERT_TRUE(sel.next());
        for (int i = 0; i < 8; ++i) {
            const QVariant want = runs[r].expected[i];
            QVariant got = sel.value(i);
            if (i == 1 && !got.isNull()) got = QVariant(got.toString().remove(QRegularExpression(" +$")));
            EXPECT_EQ(got.isNull(), want.isNull()) << "run " << r << " column " << i;
            if (want.isNull()) continue;
            if (want.typeId() == QMetaType::Double) EXPECT_DOUBLE_EQ(got.toDouble(), want.toDouble()) << "run " << r << " column " << i;
            else EXPECT_EQ(got, want) << "run " << r << " column " << i;
        }
        EXPECT_FALSE(sel.next());
    }
}

// A forward-only cursor reads each row into the room of the row before: every value, null or
// not, of whatever kind the row before held there, comes back as a cursor that keeps every row
// (a fresh list each) gives it: same type, same null, same value.
TEST_F(Driver, RowsReadOneAfterAnotherComeBackAsRowsReadAfresh)
{
    qv::Database& db = tdb->db();
    QSqlQuery& ins = db.prepared("INSERT INTO T (K, C, V, S, I, B, N, N4, F, D, DT, TM, TS, TX, BO) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariantList values{"ab", QString::fromUtf8("Chiŵeshe"), 7, -123456, qlonglong(9000000000LL), 1234.56, 0.0125,
                              1.5, -2.25, QDate(2025, 2, 28), QTime(8, 30), QDateTime(QDate(2024, 12, 31), QTime(23, 59)),
                              QString("memo"), true};
    for (int k = 0; k < 9; ++k) {
        ins.bindValue(0, k);
        // each column null on every third row, at a different row for each column; texts of
        // another length on each row
        for (int c = 0; c < values.size(); ++c) {
            QVariant v = (k + c) % 3 == 0 ? QVariant() : values[c];
            if (v.typeId() == QMetaType::QString) v = v.toString().left(1 + (k * 3 + c) % 8);
            ins.bindValue(c + 1, v);
        }
        ASSERT_TRUE(ins.exec()) << qv::sqlErrorText(ins).toStdString();
    }
    const QString sql = "SELECT K, C, V, S, I, B, N, N4, F, D, DT, TM, TS, BO, CAST(NULL AS INTEGER) FROM T ORDER BY K";
    QSqlQuery fresh(db.sql());
    fresh.setForwardOnly(false);
    ASSERT_TRUE(fresh.exec(sql));
    QSqlQuery reused(db.sql());
    reused.setForwardOnly(true);
    ASSERT_TRUE(reused.exec(sql));
    int rows = 0;
    while (fresh.next()) {
        ASSERT_TRUE(reused.next());
        ++rows;
        for (int c = 0; c < 15; ++c) {
            const QVariant want = fresh.value(c);
            const QVariant got = reused.value(c);
            EXPECT_EQ(got.typeId(), want.typeId()) << "row " << rows << " column " << c;
            EXPECT_EQ(got.isNull(), want.isNull()) << "row " << rows << " column " << c;
            EXPECT_EQ(got, want) << "row " << rows << " column " << c;
        }
    }
    EXPECT_EQ(rows, 9);
    EXPECT_FALSE(reused.next());
}

} // namespace
