// A read on a connection of its own in a worker thread (db/separateread.h) against the same
// statement on the test's connection: the same rows; what the test's connection has not committed
// is not seen; a connection that cannot open and a failing statement hand their error over at
// take(); a read dropped without being taken stops at its next check and its worker is waited for;
// a read told to follow another starts reading only once that one has ended, failed or not.
#include "db/database.h"
#include "db/separateread.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Rows = std::vector<std::pair<QString, int>>;

class SeparateReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdb = std::make_unique<qvtest::TempDatabase>();
        auto& db = tdb->db();
        db.exec("CREATE TABLE QVROWS (R1COMP CHAR(3) NOT NULL, R1NUMBER CHAR(5) NOT NULL, R1DAYS INTEGER, "
                "CONSTRAINT PK_QVROWS PRIMARY KEY (R1COMP, R1NUMBER))");
        db.commit();
        QSqlQuery& ins = db.prepared("INSERT INTO QVROWS VALUES (?, ?, ?)");
        for (int i = 1; i <= 500; ++i) {
            ins.bindValue(0, i % 5 ? "ABC" : "XYZ");
            ins.bindValue(1, QString::number(i).rightJustified(5, ' '));
            ins.bindValue(2, i % 31);
            ASSERT_TRUE(ins.exec());
        }
        db.commit();
    }
    static Rows readRows(const std::function<QSqlQuery(const QString&, const QVariantList&)>& exec, const QString& comp)
    {
        Rows rows;
        QSqlQuery q = exec("SELECT R1NUMBER, R1DAYS FROM QVROWS WHERE R1COMP = ? ORDER BY R1NUMBER", {comp});
        while (q.next())
            rows.emplace_back(q.value(0).toString().trimmed(), q.value(1).toInt());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    qv::SeparateRead<Rows> start(const QString& comp, qv::ConnectionLogin login)
    {
        return qv::SeparateRead<Rows>(std::move(login), [comp](qv::SeparateConnection& own) {
            return readRows([&own](const QString& sql, const QVariantList& b) { return own.exec(sql, b); }, comp);
        });
    }
    std::unique_ptr<qvtest::TempDatabase> tdb;
};

TEST_F(SeparateReadTest, SameRowsAsTheCallersConnectionOfCommittedRowsOnly)
{
    auto& db = tdb->db();
    const Rows plain = readRows([&db](const QString& sql, const QVariantList& b) { return db.exec(sql, b); }, "ABC");
    ASSERT_EQ(plain.size(), 400u);
    // A row the test's connection has not committed: its own read sees it, the separate one not.
    db.exec("INSERT INTO QVROWS VALUES ('ABC', '  999', 7)");
    qv::SeparateRead<Rows> read = start("ABC", qv::ConnectionLogin::of(db));
    EXPECT_EQ(read.take(), plain);
    EXPECT_THROW(read.take(), qv::DbError);   // once only
    db.commit();
    Rows withNew = plain;
    withNew.emplace_back("999", 7);
    std::sort(withNew.begin(), withNew.end());
    EXPECT_EQ(start("ABC", qv::ConnectionLogin::of(db)).take(), withNew);
    EXPECT_EQ(start("XYZ", qv::ConnectionLogin::of(db)).take().size(), 100u);
}

TEST_F(SeparateReadTest, FailuresAreHandedOverAtTake)
{
    qv::ConnectionLogin missing = qv::ConnectionLogin::of(tdb->db());
    missing.path += QStringLiteral(".missing");
    qv::SeparateRead<Rows> cannotOpen = start("ABC", missing);
    EXPECT_THROW(cannotOpen.take(), qv::DbError);
    qv::SeparateRead<Rows> badStatement(qv::ConnectionLogin::of(tdb->db()), [](qv::SeparateConnection& own) {
        own.exec("SELECT NOSUCHCOLUMN FROM QVROWS");
        return Rows{};
    });
    try {
        badStatement.take();
        ADD_FAILURE() << "no error";
    } catch (const qv::DbError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("NOSUCHCOLUMN"))) << e.what();
    }
    // The test's connection is untouched by either.
    EXPECT_EQ(tdb->db().scalar("SELECT COUNT(*) FROM QVROWS").toInt(), 500);
}

TEST_F(SeparateReadTest, AReadAfterAnotherStartsOnceThatOneHasEnded)
{
    for (const bool firstFails : {false, true}) {
        std::atomic<bool> firstEnded{false}, secondSawItEnded{false};
        qv::SeparateRead<Rows> first(qv::ConnectionLogin::of(tdb->db()), [&](qv::SeparateConnection& own) {
            struct Ended {
                std::atomic<bool>& e;
                ~Ended() { e = true; }
            } end{firstEnded};
            QThread::msleep(50);
            if (firstFails)
                own.exec("SELECT NOSUCHCOLUMN FROM QVROWS");
            return readRows([&own](const QString& sql, const QVariantList& b) { return own.exec(sql, b); }, "XYZ");
        });
        qv::SeparateRead<Rows> second(
            qv::ConnectionLogin::of(tdb->db()),
            [&](qv::SeparateConnection& own) {
                secondSawItEnded = firstEnded.load();
                return readRows([&own](const QString& sql, const QVariantList& b) { return own.exec(sql, b); }, "ABC");
            },
            first.ended());
        EXPECT_EQ(second.take().size(), 400u) << firstFails;
        EXPECT_TRUE(secondSawItEnded.load()) << firstFails;
        if (firstFails) {
            EXPECT_THROW(first.take(), qv::DbError);
        } else {
            EXPECT_EQ(first.take().size(), 100u);
        }
    }
    // A read waiting for another that does not end is stopped and waited for all the same.
    std::promise<void> never;
    std::atomic<bool> read{false};
    {
        qv::SeparateRead<Rows> waiting(
            qv::ConnectionLogin::of(tdb->db()),
            [&](qv::SeparateConnection&) {
                read = true;
                return Rows{};
            },
            never.get_future().share());
        QThread::msleep(20);
    }
    EXPECT_FALSE(read.load());
}

TEST_F(SeparateReadTest, DroppedReadStopsAndIsWaitedFor)
{
    std::atomic<int> checks{0};
    std::atomic<bool> ended{false};
    {
        qv::SeparateRead<Rows> read(qv::ConnectionLogin::of(tdb->db()), [&](qv::SeparateConnection& own) {
            struct Ended {
                std::atomic<bool>& e;
                ~Ended() { e = true; }
            } end{ended};
            // A read without end but for the owner's stop.
            for (;;) {
                own.exec("SELECT COUNT(*) FROM QVROWS");
                ++checks;
                own.checkStop();
                QThread::msleep(1);
            }
            return Rows{};
        });
        while (checks.load() < 3)
            QThread::msleep(1);
    }
    // The destructor asked it to stop and waited for the worker to end.
    EXPECT_TRUE(ended.load());
    const int after = checks.load();
    QThread::msleep(20);
    EXPECT_EQ(checks.load(), after);
}

} // namespace
