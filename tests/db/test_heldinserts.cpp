// Inserts a run's walk holds back and sends in blocks of one table: whatever reads or writes
// afterwards finds the rows as if they had been written at once, a rollback drops them, a row the
// engine refuses is told with the owner it was held for, and a commit never passes one over.
#include "db/database.h"
#include "db/dberror.h"
#include "db/fbdriver.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

class HeldInsertsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdb = std::make_unique<qvtest::TempDatabase>();
        db().exec("CREATE TABLE A (K INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))");
        db().exec("CREATE TABLE B (K INTEGER NOT NULL PRIMARY KEY, AMT DOUBLE PRECISION)");
        db().commit();
    }
    qv::Database& db() { return tdb->db(); }
    qv::FbDriver& driver() { return *qobject_cast<qv::FbDriver*>(db().sql().driver()); }
    void hold()
    {
        held.emplace(db(), QStringList{"A", "b"}, [this] { return owner; }, [this](const QString& who, const QString& why, const QString& table) { refused.push_back({who, why, table}); });
    }
    QStringList rows(const QString& table)
    {
        QStringList out;
        QSqlQuery q = db().exec("SELECT * FROM " + table + " ORDER BY K");
        while (q.next())
            out << q.value(0).toString() + "=" + q.value(1).toString();
        return out;
    }

    std::unique_ptr<qvtest::TempDatabase> tdb;
    std::optional<qv::HeldInserts> held;
    QString owner;
    struct Refusal {
        QString first, second, table;   // the owner, the reason, the table
    };
    std::vector<Refusal> refused;
};

// One script of reads and writes, run once holding the inserts and once not: every answer the
// same. The held counts show the rows were held at all.
TEST_F(HeldInsertsTest, NothingThatReadsOrWritesCanTellTheRowsWereHeld)
{
    QStringList seen[2];
    std::vector<int> heldAt;
    for (int holding = 0; holding < 2; ++holding) {
        if (holding) {
            db().exec("DELETE FROM A");
            db().exec("DELETE FROM B");
            db().commit();
            hold();
        }
        QStringList& out = seen[holding];
        const auto note = [&](int expectHeld) {
            if (holding)
                heldAt.push_back(driver().heldRows() == expectHeld ? 1 : 0);
        };
        for (int k = 1; k <= 6; ++k) {
            db().exec("INSERT INTO A (K, NAME) VALUES (?, ?)", {k, QString("a%1").arg(k)});
            db().exec("insert into b (k, amt) values (?, ?)", {k, k * 1.5});
        }
        note(12);
        // a read of A finds its rows; B's stay held
        out << db().scalar("SELECT COUNT(*) FROM A").toString();
        note(6);
        // an update of B finds the row it changes
        QSqlQuery u = db().exec("UPDATE B SET AMT = 0 WHERE K = ?", {3});
        out << QString::number(u.numRowsAffected());
        note(0);
        // a cursor on A open while more rows of A come: each fetch finds them as the engine would
        QSqlQuery c = db().exec("SELECT K FROM A ORDER BY K");
        int k = 7;
        while (c.next()) {
            out << "c" + c.value(0).toString();
            if (k <= 9)
                db().exec("INSERT INTO A (K, NAME) VALUES (?, ?)", {k++, QString("late")});
        }
        // an insert of a statement done with at once, then a statement that is not a plain one
        {
            QSqlQuery q(db().sql());
            q.prepare("INSERT INTO B (K, AMT) VALUES (?, ?)");
            q.addBindValue(20);
            q.addBindValue(2.5);
            q.exec();
        }
        note(1);
        db().exec("EXECUTE BLOCK AS BEGIN UPDATE B SET AMT = AMT + 1 WHERE K = 20; END");
        note(0);
        // a row of B given a key that a held row has: refused either way
        db().exec("INSERT INTO B (K, AMT) VALUES (?, ?)", {30, 1.0});
        try {
            db().exec("INSERT INTO B (K, AMT) VALUES (?, ?)", {30, 2.0});
            if (holding)
                db().scalar("SELECT COUNT(*) FROM B");
        } catch (const qv::DbError&) {
            out << "refused at once";
        }
        if (holding) {
            EXPECT_TRUE(held->end() || !refused.empty());
            out << (refused.size() == 1 ? "refused at once" : "refused " + QString::number(refused.size()));
        }
        out << rows("A") << rows("B");
    }
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(heldAt, std::vector<int>(heldAt.size(), 1));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].second.endsWith("\nB")) << refused[0].second.toStdString();
    EXPECT_EQ(refused[0].table, "B");
}

TEST_F(HeldInsertsTest, ATableGoesInBlocksAndTheRestWhenHoldingEnds)
{
    hold();
    const int n = qv::FbDriver::kHeldBlock + 7;
    for (int k = 1; k <= n; ++k)
        db().exec("INSERT INTO A (K, NAME) VALUES (?, ?)", {k, QString("a%1").arg(k)});
    EXPECT_EQ(driver().heldRows(), 7);
    EXPECT_TRUE(held->end());
    EXPECT_EQ(driver().heldRows(), 0);
    EXPECT_FALSE(driver().holdingInserts());
    db().exec("INSERT INTO A (K, NAME) VALUES (?, ?)", {n + 1, QString("after")});
    EXPECT_EQ(driver().heldRows(), 0) << "not held once holding ended";
    db().commit();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM A").toInt(), n + 1);
}

TEST_F(HeldInsertsTest, ARollbackDropsTheHeldRowsAndACommitSendsThem)
{
    hold();
    db().exec("INSERT INTO A (K, NAME) VALUES (?, ?)", {1, QString("gone")});
    db().rollback();
    EXPECT_EQ(driver().heldRows(), 0);
    db().exec("INSERT INTO A (K, NAME) VALUES (?, ?)", {2, QString("kept")});
    EXPECT_EQ(driver().heldRows(), 1);
    db().commit();
    EXPECT_EQ(driver().heldRows(), 0);
    EXPECT_TRUE(held->end());
    EXPECT_EQ(rows("A"), QStringList{"2=kept"});
}

// A row refused when it is sent: told with the owner it was held for, the engine's reason and the
// table; the rows around it are written. At a commit the refusal fails the commit itself.
TEST_F(HeldInsertsTest, ARefusedRowIsToldWithItsOwner)
{
    db().exec("CREATE EXCEPTION NOT_THREE 'three is refused'");
    db().exec("CREATE TRIGGER B_REFUSE FOR B BEFORE INSERT AS BEGIN IF (NEW.K = 3) THEN EXCEPTION NOT_THREE; END");
    db().commit();
    hold();
    for (int k = 1; k <= 5; ++k) {
        owner = QString("Employee %1").arg(k);
        db().exec("INSERT INTO B (K, AMT) VALUES (?, ?)", {k, double(k)});
    }
    EXPECT_TRUE(refused.empty()) << "nothing was sent yet";
    EXPECT_FALSE(held->end());
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].first, "Employee 3");
    EXPECT_TRUE(refused[0].second.contains("three is refused")) << refused[0].second.toStdString();
    EXPECT_TRUE(refused[0].second.endsWith("\nB")) << refused[0].second.toStdString();
    EXPECT_EQ(refused[0].table, "B");
    EXPECT_EQ(rows("B"), (QStringList{"1=1", "2=2", "4=4", "5=5"}));
    db().rollback();

    refused.clear();
    hold();
    db().exec("INSERT INTO B (K, AMT) VALUES (?, ?)", {3, 3.0});
    db().exec("INSERT INTO B (K, AMT) VALUES (?, ?)", {6, 6.0});
    EXPECT_THROW(db().commit(), qv::DbError);
    EXPECT_TRUE(refused.empty()) << "the commit's failure says it";
    EXPECT_TRUE(held->end());
    EXPECT_TRUE(rows("B").isEmpty()) << "nothing of the failed commit stays";
}

// A statement handle that is dropped, not kept, sends its held rows before it goes.
TEST_F(HeldInsertsTest, AStatementDroppedWithRowsHeldSendsThemFirst)
{
    driver().setKeptStatementLimit(0);
    hold();
    for (int k = 1; k <= 3; ++k)
        db().exec("INSERT INTO A (K, NAME) VALUES (?, ?)", {k, QString("a%1").arg(k)});
    EXPECT_EQ(driver().heldRows(), 0);
    EXPECT_TRUE(held->end());
    EXPECT_EQ(rows("A"), (QStringList{"1=a1", "2=a2", "3=a3"}));
}

TEST_F(HeldInsertsTest, OnlyPlainInsertsIntoTheNamedTablesAreHeld)
{
    db().exec("CREATE TABLE C (K INTEGER NOT NULL PRIMARY KEY)");
    db().commit();
    hold();
    db().exec("INSERT INTO C (K) VALUES (?)", {1});
    EXPECT_EQ(driver().heldRows(), 0) << "a table the walk did not name";
    db().exec("INSERT INTO A (K, NAME) VALUES (?, ?)", {1, QString("plain")});
    EXPECT_EQ(driver().heldRows(), 1);
    const std::vector<std::pair<QString, QVariantList>> notHeld = {
        {"INSERT INTO B (K, AMT) SELECT K, 1 FROM A WHERE K = ?", {1}},
        {"INSERT INTO B (K, AMT) VALUES (?, ?) RETURNING K", {2, 2.0}},
        {"INSERT INTO \"B\" (K, AMT) VALUES (?, ?)", {3, 3.0}},
        {"UPDATE OR INSERT INTO B (K, AMT) VALUES (?, ?) MATCHING (K)", {4, 4.0}},
        {"INSERT INTO B (K, AMT) VALUES (5, 5)", {}},
    };
    int next = 10;
    for (const auto& [text, binds] : notHeld) {
        const int before = driver().heldRows();
        db().exec(text, binds);
        EXPECT_LE(driver().heldRows(), before) << text.toStdString();
        db().exec("INSERT INTO A (K, NAME) VALUES (?, ?)", {next++, QString("x")});
        EXPECT_GE(driver().heldRows(), 1) << "a plain insert is held again";
    }
    EXPECT_TRUE(held->end());
    EXPECT_EQ(rows("B"), (QStringList{"1=1", "2=2", "3=3", "4=4", "5=5"}));
}

} // namespace

namespace {

// A held row taken back by its key is never sent; a row already sent, two rows of one key, a row
// of another table and an insert with a value written into its text are not taken.
TEST_F(HeldInsertsTest, AHeldRowIsTakenBackByItsKeyOnlyWhileItIsHeldAlone)
{
    db().exec("CREATE TABLE C (CO CHAR(3) NOT NULL, NUM CHAR(5) NOT NULL, AMT DOUBLE PRECISION, NOTE VARCHAR(10))");
    db().commit();
    held.emplace(db(), QStringList{"A", "B", "C"}, [this] { return owner; },
                 [this](const QString& who, const QString& why, const QString& table) { refused.push_back({who, why, table}); });
    QStringList columns;
    QVariantList values;
    const auto take = [&](const QString& table, const QStringList& keys, const QVariantList& key) {
        columns.clear();
        values.clear();
        return db().takeHeldInsert(table, keys, key, columns, values);
    };
    db().exec("insert into c (co, num, amt) values (?, ?, ?)", {QString("ABC"), QString("    1"), 12.5});
    db().exec("insert into c (co, num, amt) values (?, ?, ?)", {QString("ABC"), QString("    2"), 7.0});
    EXPECT_EQ(driver().heldRows(), 2);
    EXPECT_FALSE(take("C", {"CO", "NUM"}, {QString("ABC"), QString("    3")}));
    EXPECT_FALSE(take("B", {"K"}, {1}));
    // a key compares as the engine compares CHAR values: trailing blanks do not count
    ASSERT_TRUE(take("c", {"co", "num"}, {QString("ABC  "), QString("    1")}));
    EXPECT_EQ(columns, (QStringList{"CO", "NUM", "AMT"}));
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values[1].toString(), QString("    1"));
    EXPECT_DOUBLE_EQ(values[2].toDouble(), 12.5);
    EXPECT_EQ(driver().heldRows(), 1);
    EXPECT_FALSE(take("C", {"CO", "NUM"}, {QString("ABC"), QString("    1")}));   // taken once only

    // two held rows of one key (C has no primary key): neither is taken, both are written
    db().exec("insert into c (co, num, amt) values (?, ?, ?)", {QString("ABC"), QString("    7"), 1.0});
    db().exec("insert into c (co, num, amt) values (?, ?, ?)", {QString("ABC"), QString("    7"), 2.0});
    EXPECT_FALSE(take("C", {"CO", "NUM"}, {QString("ABC"), QString("    7")}));
    db().exec("INSERT INTO A (K, NAME) VALUES (?, ?)", {5, QString("x")});
    EXPECT_TRUE(take("A", {"K"}, {5}));
    // a value in the statement's text: its columns cannot be told from its parameters
    db().exec("INSERT INTO B (K, AMT) VALUES (?, 3)", {9});
    EXPECT_FALSE(take("B", {"K"}, {9}));
    // a row sent (a read of its table sends it first) is there to be read, not taken
    db().exec("insert into c (co, num, amt, note) values (?, ?, ?, ?)", {QString("ABC"), QString("    4"), 1.0, QString("n")});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM C").toInt(), 4);
    EXPECT_FALSE(take("C", {"CO", "NUM"}, {QString("ABC"), QString("    4")}));

    EXPECT_TRUE(held->end());
    EXPECT_TRUE(refused.empty());
    // the rows taken were never written; every other row was
    EXPECT_EQ(rows("A"), QStringList{});
    EXPECT_EQ(rows("B"), QStringList{"9=3"});
    QStringList c;
    QSqlQuery q = db().exec("SELECT NUM, AMT FROM C ORDER BY NUM, AMT");
    while (q.next())
        c << q.value(0).toString().trimmed() + "=" + q.value(1).toString();
    EXPECT_EQ(c, (QStringList{"2=7", "4=1", "7=1", "7=2"}));
}

// Not holding, nothing is taken.
TEST_F(HeldInsertsTest, NothingIsTakenWhenInsertsAreNotHeld)
{
    db().exec("INSERT INTO A (K, NAME) VALUES (?, ?)", {1, QString("a")});
    QStringList columns;
    QVariantList values;
    EXPECT_FALSE(db().takeHeldInsert("A", {"K"}, {1}, columns, values));
    EXPECT_EQ(rows("A"), QStringList{"1=a"});
}

} // namespace
