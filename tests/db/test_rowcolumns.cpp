// A cursor that reads each row with some of its columns (db/rowcolumns.h) against a plain
// cursor over the same rows: every value asked for is the stored one, an edit posts what it
// changed and only that, and a locate on a column outside them finds what a plain cursor finds.
#include "db/rowcolumns.h"
#include "db/table.h"
#include "db/walkonce.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <algorithm>
#include <optional>
#include <gtest/gtest.h>

namespace {

class RowColumnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdb = std::make_unique<qvtest::TempDatabase>();
        auto& db = tdb->db();
        db.exec("CREATE TABLE QVMAST (M1COMP CHAR(3) NOT NULL, M1NUMBER CHAR(5) NOT NULL, M1IDNO CHAR(10), M1NAME CHAR(20), "
                "M1DAYS INTEGER, M1RATE DOUBLE PRECISION, M1BANK VARCHAR(12), M1START DATE, "
                "CONSTRAINT PK_QVMAST PRIMARY KEY (M1COMP, M1NUMBER))");
        db.commit();
        QSqlQuery& ins = db.prepared("INSERT INTO QVMAST VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 1; i <= kRows; ++i) {
            ins.bindValue(0, "BIG");
            ins.bindValue(1, num(i));
            ins.bindValue(2, QString("ID%1").arg(kRows - i, 4, 10, QChar('0')));   // the order runs against the key
            ins.bindValue(3, QString("Employee %1").arg(i));
            ins.bindValue(4, i % 7);
            ins.bindValue(5, i % 5 ? QVariant(i * 1.25) : QVariant());
            ins.bindValue(6, i % 3 ? QVariant(QString("BANK%1").arg(i)) : QVariant());
            ins.bindValue(7, QDate(2020, 1, 1).addDays(i));
            ASSERT_TRUE(ins.exec());
        }
        db.commit();
    }
    static QString num(int i) { return QString::number(i).rightJustified(5, ' '); }
    static void setUp(qv::Table& t, const QStringList& rowColumns)
    {
        t.setIndexFieldNames("M1COMP;M1IDNO");
        qv::setRowColumns(t, rowColumns);
        t.applyFilter("m1comp = 'BIG'");
    }
    static QString text(qv::Table& t, const QStringList& fields)
    {
        QStringList parts;
        for (const QString& f : fields) parts << (t.field(f).isNull() ? "<null>" : t.field(f).asString());
        return parts.join('|');
    }
    static inline const QStringList kAll{"m1comp", "m1number", "m1idno", "m1name", "m1days", "m1rate", "m1bank", "m1start"};
    static constexpr int kRows = 300;
    std::unique_ptr<qvtest::TempDatabase> tdb;
};

// The walk of a run: each row located by its number and read, plain and walked once, with the
// columns asked for inside and outside the row's columns. A row reads its other columns once, when
// the first of them is asked for.
TEST_F(RowColumnsTest, EveryValueAskedForIsTheStoredOne)
{
    struct Case {
        const char* name;
        QStringList asked;       // besides m1number, on every row
        int outsideEvery;        // every n-th row also asks for all columns; 0: never
    };
    const Case cases[] = {
        {"inside only", {"m1name", "m1days"}, 0},
        {"outside on a few rows", {"m1name"}, 10},
        {"outside on every row", {"m1rate", "m1bank", "m1start"}, 1},
    };
    auto& db = tdb->db();
    std::vector<QString> expected;
    {
        qv::Table plain(db, "plain", "QVMAST");
        setUp(plain, {});
        for (plain.first(); !plain.eof(); plain.next()) expected.push_back(text(plain, kAll));
    }
    ASSERT_EQ(expected.size(), size_t(kRows));
    for (const Case& c : cases) {
        for (const bool once : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (once ? ", walked once" : ""));
            qv::Table t(db, "qvmastertbl", "QVMAST");
            std::optional<qv::WalkOnce> walk;
            if (once) walk.emplace(t);
            setUp(t, {"M1NUMBER", "M1NAME", "M1DAYS"});
            QStringList numbers;
            for (t.first(); !t.eof(); t.next()) numbers << t.field("m1number").asString();
            int outside = 0;
            for (int i = 0; i < numbers.size(); ++i) {
                ASSERT_TRUE(t.ensureOpen().locate("m1comp;m1number", {"BIG", numbers[i]}, qv::Locate::CaseInsensitive));
                QStringList asked = c.asked;
                asked.prepend("m1number");
                const bool all = c.outsideEvery > 0 && i % c.outsideEvery == 0;
                QStringList want = expected[size_t(i)].split('|');
                QStringList got;
                for (const QString& f : asked) got << want[kAll.indexOf(f)];
                EXPECT_EQ(text(t, asked), got.join('|')) << i;
                if (all) {
                    EXPECT_EQ(text(t, kAll), expected[size_t(i)]) << i;
                }
                const bool late = all || std::any_of(asked.begin(), asked.end(), [](const QString& f) {
                    return f == "m1rate" || f == "m1bank" || f == "m1start";
                });
                outside += late ? 1 : 0;
            }
            EXPECT_EQ(qv::lateColumnReads(t), outside);
        }
    }
}

// An edit of a row read with some of its columns: setting a column outside them to a value, to
// empty or to null writes it (the row reads the column first, so that a change to what is stored
// is seen as one); setting only columns inside them leaves the others as stored. Written at once
// and through cached updates.
TEST_F(RowColumnsTest, AnEditPostsWhatItChangedAndNothingElse)
{
    struct Case {
        const char* name;
        const char* field;
        QVariant value;
    };
    const Case cases[] = {
        {"inside", "m1name", QString("Renamed")},
        {"outside, a value", "m1bank", QString("NEWBANK")},
        {"outside, empty", "m1bank", QString("")},
        {"outside, null", "m1rate", QVariant()},
        {"outside, a date", "m1start", QDate(2030, 5, 6)},
    };
    auto& db = tdb->db();
    for (const bool cached : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (cached ? ", cached" : ""));
            // The row as a plain cursor leaves it after the same edit.
            auto editRow = [&](qv::Table& t) {
                t.setCachedUpdates(cached);
                ASSERT_TRUE(t.ensureOpen().locate("m1comp;m1number", {"BIG", num(4)}));
                t.edit();
                t.field(c.field).set(c.value);
                t.field("m1days").set(99);
                t.post();
                if (cached) t.applyUpdates();
            };
            auto stored = [&] {
                QSqlQuery q = db.exec("SELECT M1NAME, M1DAYS, M1RATE, M1BANK, M1START FROM QVMAST WHERE M1NUMBER = ?", {num(4)});
                EXPECT_TRUE(q.next());
                QStringList l;
                for (int i = 0; i < 5; ++i) l << (q.value(i).isNull() ? "<null>" : q.value(i).toString().trimmed());
                return l.join('/');
            };
            QString want;
            {
                qv::Table plain(db, "plain", "QVMAST");
                setUp(plain, {});
                editRow(plain);
                want = stored();
                db.rollback();
            }
            const QString before = stored();
            ASSERT_NE(want, before);
            qv::Table t(db, "qvmastertbl", "QVMAST");
            setUp(t, {"M1NUMBER", "M1NAME", "M1DAYS"});
            editRow(t);
            EXPECT_EQ(stored(), want);
            EXPECT_EQ(qv::lateColumnReads(t), QString(c.name).startsWith("outside") ? 1 : 0);
            db.rollback();
        }
    }
}

// A locate and a lookup by a column outside the row's columns find what a plain cursor finds; the
// column is read with every row from then on (one read of the rows again, not one per row).
TEST_F(RowColumnsTest, ALocateOnAColumnOutsideFindsWhatAPlainCursorFinds)
{
    auto& db = tdb->db();
    qv::Table t(db, "qvmastertbl", "QVMAST");
    setUp(t, {"M1NUMBER"});
    t.open();
    ASSERT_TRUE(t.locate("m1comp;m1number", {"BIG", num(20)}));
    EXPECT_EQ(qv::lateColumnReads(t), 0);
    ASSERT_TRUE(t.locate("m1bank", {"BANK7"}));
    EXPECT_EQ(t.field("m1number").asString(), num(7));
    EXPECT_EQ(qv::lateColumnReads(t), 1);
    EXPECT_TRUE(qv::rowColumns(t).contains("M1BANK"));
    EXPECT_FALSE(t.locate("m1bank", {"nope"}));
    EXPECT_EQ(t.field("m1number").asString(), num(7)) << "a locate that finds nothing leaves the cursor where it was";
    EXPECT_EQ(t.lookup("m1bank", {"BANK8"}, "m1start").toDate(), QDate(2020, 1, 1).addDays(8));
    EXPECT_EQ(t.lookup("m1bank", {"BANK10"}, "m1name").toString(), "Employee 10");
    EXPECT_EQ(qv::lateColumnReads(t), 3) << "each row the lookups answered from read its other columns";
    EXPECT_EQ(t.field("m1number").asString(), num(7));
}

// A row that went after the cursor read it cannot read its other columns: the cursor says so
// rather than answer with a value it never read.
TEST_F(RowColumnsTest, ARowGoneSinceItWasReadIsAnError)
{
    auto& db = tdb->db();
    qv::Table t(db, "qvmastertbl", "QVMAST");
    setUp(t, {"M1NUMBER"});
    t.open();
    ASSERT_TRUE(t.locate("m1comp;m1number", {"BIG", num(5)}));
    db.exec("DELETE FROM QVMAST WHERE M1NUMBER = ?", {num(5)});
    EXPECT_EQ(t.field("m1number").asString(), num(5));
    EXPECT_THROW(t.field("m1name").asString(), qv::DbError);
    db.rollback();
}

} // namespace
