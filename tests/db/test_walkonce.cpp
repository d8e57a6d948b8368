// A cursor walked once (db/walkonce.h) against a plain cursor over the same rows: the same rows,
// values and order, while it holds only the rows it has not passed.
#include "db/table.h"
#include "db/walkonce.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class WalkOnceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdb = std::make_unique<qvtest::TempDatabase>();
        auto& db = tdb->db();
        db.exec("CREATE TABLE QVMAST (M1COMP CHAR(3) NOT NULL, M1NUMBER CHAR(5) NOT NULL, M1NAME CHAR(20), "
                "M1DAYS INTEGER, CONSTRAINT PK_QVMAST PRIMARY KEY (M1COMP, M1NUMBER))");
        db.commit();
        QSqlQuery& ins = db.prepared("INSERT INTO QVMAST VALUES (?, ?, ?, ?)");
        auto add = [&](const char* comp, const QString& number, const QString& name, int days) {
            ins.bindValue(0, comp);
            ins.bindValue(1, number);
            ins.bindValue(2, name);
            ins.bindValue(3, days);
            ASSERT_TRUE(ins.exec());
        };
        for (int i = 1; i <= kRows; ++i) add("BIG", num(i), QString("Employee %1").arg(i), i % 7);
        // Two numbers that only case tells apart: a case-insensitive locate finds the first of them
        // in the cursor's order for both.
        add("BIG", "   a1", "Lower", 3);
        add("BIG", "   A1", "Upper", 3);
        add("XYZ", "    1", "Other company", 1);
        db.commit();
    }
    static QString num(int i) { return QString::number(i).rightJustified(5, ' '); }
    // Days first: no index gives that order, so the engine sorts the whole result. The key order
    // is the primary key's index, walked by the engine as it hands out rows.
    static void setUpCursor(qv::Table& t, bool sorted)
    {
        t.setIndexFieldNames(sorted ? "M1DAYS;M1COMP;M1NUMBER" : "M1COMP;M1NUMBER");
        t.applyFilter("m1comp = 'BIG'");
        t.open();
    }
    static QStringList walkNumbers(qv::Table& t)
    {
        QStringList l;
        for (t.first(); !t.eof(); t.next()) l << t.field("m1number").asString();
        return l;
    }
    static QString rowText(qv::Table& t)
    {
        return t.field("m1comp").asString() + "/" + t.field("m1number").asString() + "/" + t.field("m1name").asString() + "/"
               + t.field("m1days").asString();
    }
    static constexpr int kRows = 1500;
    std::unique_ptr<qvtest::TempDatabase> tdb;
};

// The pay run's walk: the numbers first, then each located in turn (case-insensitively) and read.
TEST_F(WalkOnceTest, ThePayRunsWalkReadsWhatAPlainCursorReadsHoldingAFewRows)
{
    for (const bool sorted : {true, false}) {
        SCOPED_TRACE(sorted ? "sorted by the engine" : "walked by the key's index");
        auto& db = tdb->db();
        std::vector<QString> expected;
        {
            qv::Table plain(db, "plain", "QVMAST");
            setUpCursor(plain, sorted);
            for (const QString& n : walkNumbers(plain)) {
                ASSERT_TRUE(plain.locate("m1comp;m1number", {"BIG", n}, qv::Locate::CaseInsensitive));
                expected.push_back(rowText(plain));
            }
        }
        ASSERT_EQ(expected.size(), size_t(kRows + 2));

        qv::Table t(db, "qvmastertbl", "QVMAST");
        {
            const qv::WalkOnce walk(t);
            setUpCursor(t, sorted);
            EXPECT_EQ(qv::WalkOnce::sortedWhole(t), sorted);
            const QStringList numbers = walkNumbers(t);
            EXPECT_LE(qv::WalkOnce::rowsHeld(t), 1);
            int most = 0;
            for (int i = 0; i < numbers.size(); ++i) {
                ASSERT_TRUE(t.ensureOpen().locate("m1comp;m1number", {"BIG", numbers[i]}, qv::Locate::CaseInsensitive));
                EXPECT_EQ(rowText(t), expected[size_t(i)]) << i;
                most = std::max(most, qv::WalkOnce::rowsHeld(t));
            }
            EXPECT_LE(most, 2);
            EXPECT_FALSE(t.locate("m1comp;m1number", {"BIG", "nope"}, qv::Locate::CaseInsensitive));
        }
        // Rows were let go: the cursor closed as the walk ended and reads afresh when used again.
        EXPECT_FALSE(t.isActive());
        t.open();
        EXPECT_EQ(walkNumbers(t).size(), kRows + 2);
    }
}

// Changing the current row as the walk goes (the run's write of each employee), after a statement
// changed a row still to come. With the engine's sort the rest is not read first (the SELECT
// cannot hand out a written row again) and comes as the SELECT found it: the walk sees what a
// plain cursor doing the same sees. With the index's order the rest is not read first either while
// the columns of the order stay as they are (a row comes again only if its place moves), and rows
// still to come are read as they are when the walk comes to them; when a post moves the row's key
// past the rest, the rest is read first, as for any cursor.
TEST_F(WalkOnceTest, APostedRowComesOnceAndTheRestAsAPlainCursorSeesIt)
{
    enum class Mode { Sorted, Indexed, IndexedKeyMoves };
    for (const Mode mode : {Mode::Sorted, Mode::Indexed, Mode::IndexedKeyMoves}) {
        SCOPED_TRACE(mode == Mode::Sorted    ? "sorted by the engine"
                     : mode == Mode::Indexed ? "walked by the key's index"
                                             : "walked by the key's index, each key moved past the rest");
        auto& db = tdb->db();
        int most = 0;
        auto walkAndPay = [&](qv::Table& t, bool once) {
            setUpCursor(t, mode == Mode::Sorted);
            db.exec("UPDATE QVMAST SET M1NAME = 'Changed first' WHERE M1COMP = 'BIG' AND M1NUMBER = ?", {num(kRows)});
            std::vector<QString> seen;
            for (t.first(); !t.eof(); t.next()) {
                if (seen.size() == 1)
                    db.exec("UPDATE QVMAST SET M1NAME = 'Changed later' WHERE M1COMP = 'BIG' AND M1NUMBER = ?", {num(kRows - 1)});
                seen.push_back(rowText(t));
                t.edit();
                // The sort's key moves past every row: a SELECT reading the table as it goes
                // would meet the row again.
                t.field("m1days").set(t.field("m1days").asInteger() + 100);
                t.field("m1name").set(QString("Paid %1").arg(seen.size()));
                if (mode == Mode::IndexedKeyMoves) t.field("m1number").set(QString("~%1").arg(seen.size(), 4, 10, QChar('0')));
                t.post();
                if (once) most = std::max(most, qv::WalkOnce::rowsHeld(t));
            }
            EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM QVMAST WHERE M1NAME STARTING WITH 'Paid'").toInt(), kRows + 2);
            EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM QVMAST WHERE M1DAYS < 100 AND M1COMP = 'BIG'").toInt(), 0);
            db.rollback();
            return seen;
        };
        std::vector<QString> expected;
        {
            qv::Table plain(db, "plain", "QVMAST");
            expected = walkAndPay(plain, false);
        }
        ASSERT_EQ(expected.size(), size_t(kRows + 2));
        if (mode == Mode::Indexed) {
            // The row changed after the walk began is read when the walk comes to it.
            const QString before = "BIG/" + num(kRows - 1) + "/Employee " + QString::number(kRows - 1) + "/";
            int changed = 0;
            for (QString& r : expected)
                if (r.startsWith(before)) {
                    r.replace(before, "BIG/" + num(kRows - 1) + "/Changed later/");
                    ++changed;
                }
            ASSERT_EQ(changed, 1);
        }
        qv::Table t(db, "qvmastertbl", "QVMAST");
        const qv::WalkOnce walk(t);
        EXPECT_EQ(walkAndPay(t, true), expected);
        if (mode == Mode::IndexedKeyMoves) {
            EXPECT_EQ(most, kRows + 2);
        } else {
            EXPECT_LE(most, 2);
        }
    }
}

// After a walk that posted every row (in the engine's sort and in the index's order), the cursor
// finds any row asked for, with what was posted: the first, one in the middle, the last walked, a
// number that only case tells apart, and one that is not there (the cursor opened again where the
// walk closed it, as the program's locates open it).
TEST_F(WalkOnceTest, AfterTheWalkALocateFindsTheRowAsked)
{
    for (const bool sorted : {true, false}) {
        SCOPED_TRACE(sorted ? "sorted by the engine" : "walked by the key's index");
        auto& db = tdb->db();
        qv::Table t(db, "qvmastertbl", "QVMAST");
        QStringList numbers;
        {
            const qv::WalkOnce walk(t);
            setUpCursor(t, sorted);
            EXPECT_EQ(qv::WalkOnce::sortedWhole(t), sorted);
            for (t.first(); !t.eof(); t.next()) {
                numbers << t.field("m1number").asString();
                t.edit();
                t.field("m1name").set(QString("Paid %1").arg(numbers.size()));
                t.post();
            }
        }
        ASSERT_EQ(numbers.size(), kRows + 2);
        for (const int i : {0, kRows / 2, kRows + 1}) {
            SCOPED_TRACE(i);
            ASSERT_NE(numbers[i].trimmed().toUpper(), "A1") << "a number without a twin in another case";
            ASSERT_TRUE(t.ensureOpen().locate("m1comp;m1number", {"BIG", numbers[i]}, qv::Locate::CaseInsensitive));
            EXPECT_EQ(t.field("m1number").asString().toUpper(), numbers[i].toUpper());
            EXPECT_EQ(t.field("m1name").asString(), QString("Paid %1").arg(i + 1)) << numbers[i].toStdString();
        }
        ASSERT_TRUE(t.locate("m1comp;m1number", {"BIG", "   A1"}));
        EXPECT_EQ(t.field("m1number").asString(), "   A1");
        EXPECT_FALSE(t.locate("m1comp;m1number", {"BIG", "nope"}));
        t.close();
        db.rollback();
    }
}

// Going back is either read afresh (a locate, first()) or refused (prior(), lookup()); never a
// row without its values.
TEST_F(WalkOnceTest, GoingBackReadsAfreshOrIsRefused)
{
    auto& db = tdb->db();
    qv::Table t(db, "qvmastertbl", "QVMAST");
    const qv::WalkOnce walk(t);
    setUpCursor(t, true);
    t.moveBy(50);
    const QString at50 = rowText(t);
    EXPECT_THROW(t.prior(), qv::DbError);
    EXPECT_THROW(t.lookup("m1comp;m1number", {"BIG", num(1)}, "m1name"), qv::DbError);
    EXPECT_EQ(rowText(t), at50);
    // A row passed, changed since by a statement: the locate reads afresh and shows it as it is now.
    db.exec("UPDATE QVMAST SET M1NAME = 'Renamed' WHERE M1COMP = 'BIG' AND M1NUMBER = ?", {num(7)});
    ASSERT_TRUE(t.locate("m1comp;m1number", {"BIG", num(7)}));
    EXPECT_EQ(t.field("m1name").asString(), "Renamed");
    ASSERT_TRUE(t.locate("m1name", {"ren"}, qv::Locate::Partial | qv::Locate::CaseInsensitive));
    EXPECT_EQ(t.field("m1number").asString(), num(7));
    t.first();
    const QString first = rowText(t);
    t.next();
    t.first();
    EXPECT_EQ(rowText(t), first);
    // A walk that let nothing go leaves the cursor open where it stands.
    qv::Table u(db, "other", "QVMAST");
    {
        const qv::WalkOnce w(u);
        setUpCursor(u, true);
        ASSERT_TRUE(u.locate("m1comp;m1number", {"BIG", num(7)}));   // the first row
    }
    EXPECT_TRUE(u.isActive());
    EXPECT_EQ(u.field("m1number").asString(), num(7));
}

// The run's write-back finds the employee in hand with an exact locate: rows ahead are found in
// the walk's own reading (the SELECT is not run again: a row changed by a statement since comes as
// the SELECT found it); a key that a row let go may hold reads afresh.
TEST_F(WalkOnceTest, AnExactLocateAheadReadsNothingAgain)
{
    auto& db = tdb->db();
    qv::Table t(db, "qvmastertbl", "QVMAST");
    const qv::WalkOnce walk(t);
    setUpCursor(t, true);
    const QStringList numbers = walkNumbers(t);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(t.locate("m1comp;m1number", {"BIG", numbers[i]}, qv::Locate::CaseInsensitive));
    db.exec("UPDATE QVMAST SET M1NAME = 'Changed' WHERE M1COMP = 'BIG' AND M1NUMBER IN (?, ?, ?)", {numbers[99], numbers[200], numbers[10]});
    ASSERT_TRUE(t.locate("m1comp;m1number", {"BIG", numbers[99]}));
    EXPECT_NE(t.field("m1name").asString(), "Changed");
    ASSERT_TRUE(t.locate("m1comp;m1number", {"BIG", numbers[200]}));
    EXPECT_NE(t.field("m1name").asString(), "Changed");
    EXPECT_LE(qv::WalkOnce::rowsHeld(t), 102);
    EXPECT_FALSE(t.locate("m1comp;m1number", {"BIG", "nope"}));
    EXPECT_FALSE(t.eof());
    ASSERT_TRUE(t.locate("m1comp;m1number", {"BIG", numbers[10]}));
    EXPECT_EQ(t.field("m1name").asString(), "Changed");
}

} // namespace
