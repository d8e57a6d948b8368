// A cursor that holds only the rows about its current one (Table::setReleaseBehind), on a real
// Firebird database: walked and located in any order it shows exactly what a cursor holding every
// row shows, writes go to the right rows, and it holds a bounded number of rows however many it has.
#include "db/table.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr int kRows = 300;

class ReleaseBehindTest : public ::testing::Test {
public:
    void SetUp() override
    {
        tdb = std::make_unique<qvtest::TempDatabase>();
        auto& db = tdb->db();
        db.exec("CREATE TABLE QVMAST (M1COMP CHAR(3) NOT NULL, M1NUMBER CHAR(5) NOT NULL, M1IDNO CHAR(10), M1NAME VARCHAR(20), "
                "M1SALARY DOUBLE PRECISION, M1START DATE, M1DAYS INTEGER, CONSTRAINT PK_QVMAST PRIMARY KEY (M1COMP, M1NUMBER))");
        db.exec("CREATE TABLE QVTR (T1COMP CHAR(3) NOT NULL, T1NUMBER CHAR(5) NOT NULL, T1SEQ INTEGER NOT NULL, T1AMOUNT DOUBLE PRECISION, "
                "CONSTRAINT PK_QVTR PRIMARY KEY (T1COMP, T1NUMBER, T1SEQ))");
        db.commit();
        // The cursor goes by ID number, so the numbers do not come in order; names, nulls, padded
        // text and lower-case numbers vary from row to row.
        for (int i = 0; i < kRows; ++i) {
            db.exec("INSERT INTO QVMAST VALUES ('ABC', ?, ?, ?, ?, ?, ?)",
                    {number(i), QStringLiteral("ID%1").arg((i * 7919) % kRows, 4, 10, QLatin1Char('0')),
                     i % 5 == 0 ? QVariant() : QVariant(QStringLiteral("Name %1  ").arg(i)), 100.25 * i,
                     i % 3 ? QVariant(QDate(2020, 1 + i % 12, 1 + i % 28)) : QVariant(), i});
            if (i % 4 == 1) db.exec("INSERT INTO QVTR VALUES ('ABC', ?, 1, ?)", {number(i), 10.0 * i});
        }
        db.exec("INSERT INTO QVMAST VALUES ('XYZ', '00001', 'ID0000', 'Other', 1, NULL, 1)");
        db.commit();
    }

    static QString number(int i) { return i % 50 == 7 ? QStringLiteral("a%1").arg(i, 4, 10, QLatin1Char('0')) : QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); }

    std::unique_ptr<qv::Table> cursor(bool release)
    {
        auto t = std::make_unique<qv::Table>(tdb->db(), "qvmastertbl", "QVMAST");
        t->setIndexFieldNames("M1COMP;M1IDNO");
        t->setRange({QStringLiteral("ABC")}, {QStringLiteral("ABC")});
        t->setReleaseBehind(release);
        t->open();
        return t;
    }

    static QString shown(qv::Table& t)
    {
        QString s = QStringLiteral("recno=%1 eof=%2 |").arg(t.recNo()).arg(t.eof());
        for (const char* f : {"m1comp", "m1number", "m1idno", "m1name", "m1salary", "m1start", "m1days"})
            s += QStringLiteral(" %1=%2%3").arg(QLatin1String(f), t.field(f).asString(), t.field(f).isNull() ? QStringLiteral("<null>") : QString());
        return s;
    }

    static QStringList walk(qv::Table& t)
    {
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << shown(t);
        return out;
    }

    std::unique_ptr<qvtest::TempDatabase> tdb;
};

TEST_F(ReleaseBehindTest, WalksAndLocatesAsACursorHoldingEveryRowAndHoldsFew)
{
    auto plain = cursor(false);
    auto light = cursor(true);
    const QStringList all = walk(*plain);
    ASSERT_EQ(all.size(), kRows);
    // A forward walk: the same rows, and never more than a handful held.
    QStringList seen;
    int most = 0;
    for (light->first(); !light->eof(); light->next()) {
        seen << shown(*light);
        most = std::max(most, light->rowsHeld());
    }
    EXPECT_EQ(seen, all);
    EXPECT_LE(most, 3);
    // The cursor read the keys alone; a walk reads each row once more, by key, a batch at a time.
    EXPECT_EQ(light->rowsReread(), kRows);
    const int afterWalk = light->rowsReread();

    // Locates of every number in the cursor's order, then in a shuffled order, by key (case apart)
    // and by a column outside the key: the same rows as the plain cursor, a bounded number held.
    std::vector<QString> numbers;
    for (plain->first(); !plain->eof(); plain->next()) numbers.push_back(plain->field("m1number").asString());
    std::vector<QString> shuffled = numbers;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(45));
    for (const auto* order : {&numbers, &shuffled}) {
        most = 0;
        for (const QString& n : *order) {
            ASSERT_TRUE(plain->locate("m1comp;m1number", {"abc", n.toUpper()}, qv::Locate::CaseInsensitive));
            ASSERT_TRUE(light->locate("m1comp;m1number", {"abc", n.toUpper()}, qv::Locate::CaseInsensitive)) << qPrintable(n);
            ASSERT_EQ(shown(*light), shown(*plain));
            most = std::max(most, light->rowsHeld());
        }
        EXPECT_LE(most, 2 * 32 + 2);
        // In the cursor's order each row is read again once, a batch at a time.
        if (order == &numbers) {
            EXPECT_LE(light->rowsReread() - afterWalk, kRows);
        }
    }
    for (int i = 0; i < kRows; i += 37) {
        const QString id = plain->lookup("m1number", {number(i)}, "m1idno").toString();
        EXPECT_EQ(light->lookup("m1number", {number(i)}, "m1idno").toString(), id);
        ASSERT_TRUE(light->locate("m1idno", {id}));
        ASSERT_TRUE(plain->locate("m1idno", {id}));
        EXPECT_EQ(shown(*light), shown(*plain));
        ASSERT_TRUE(light->locate("m1name", {QStringLiteral("name %1").arg(i)}, qv::Locate::CaseInsensitive | qv::Locate::Partial) == (i % 5 != 0));
    }
    EXPECT_LE(light->rowsHeld(), 2 * 32 + 2);
    // Bookmarks and a walk back.
    ASSERT_TRUE(light->locate("m1comp;m1number", {"ABC", number(120)}));
    const qv::Table::Bookmark b = light->bookmark();
    light->last();
    for (int k = 0; k < 10; ++k) light->prior();
    ASSERT_TRUE(plain->locate("m1comp;m1number", {"ABC", number(120)}));
    plain->last();
    for (int k = 0; k < 10; ++k) plain->prior();
    EXPECT_EQ(shown(*light), shown(*plain));
    ASSERT_TRUE(light->gotoBookmark(b));
    EXPECT_EQ(light->field("m1number").asString(), number(120));
}

TEST_F(ReleaseBehindTest, EditsInsertsAndDeletesOfRowsComeBackToGoToTheRightRows)
{
    auto light = cursor(true);
    walk(*light);
    // Edit a row walked past; insert and delete in the middle; then every row is as stored.
    ASSERT_TRUE(light->locate("m1comp;m1number", {"ABC", number(10)}));
    light->edit();
    light->field("m1salary").setFloat(1.5);
    light->field("m1name").setString("Edited");
    light->post();
    ASSERT_TRUE(light->locate("m1comp;m1number", {"ABC", number(200)}));
    light->remove();
    ASSERT_TRUE(light->locate("m1comp;m1number", {"ABC", number(20)}));
    light->insert();
    light->field("m1comp").setString("ABC");
    light->field("m1number").setString("99999");
    light->field("m1idno").setString("ID9999");
    light->post();
    ASSERT_TRUE(light->locate("m1comp;m1number", {"ABC", number(30)}));
    light->edit();
    light->field("m1days").setInteger(-3);
    light->post();
    // A change another statement makes to a row walked past shows when the cursor comes back.
    tdb->db().exec("UPDATE QVMAST SET M1DAYS = 77 WHERE M1COMP = 'ABC' AND M1NUMBER = ?", {number(40)});
    ASSERT_TRUE(light->locate("m1comp;m1number", {"ABC", number(40)}));
    EXPECT_EQ(light->field("m1days").asInteger(), 77);

    auto fresh = cursor(false);
    ASSERT_TRUE(fresh->locate("m1comp;m1number", {"ABC", number(10)}));
    EXPECT_EQ(fresh->field("m1name").asString(), "Edited");
    EXPECT_DOUBLE_EQ(fresh->field("m1salary").asFloat(), 1.5);
    EXPECT_FALSE(fresh->locate("m1comp;m1number", {"ABC", number(200)}));
    ASSERT_TRUE(fresh->locate("m1comp;m1number", {"ABC", number(30)}));
    EXPECT_EQ(fresh->field("m1days").asInteger(), -3);
    // Every row of the light cursor by its numbers: as stored (the inserted one where it was put).
    for (light->first(); !light->eof(); light->next()) {
        ASSERT_TRUE(fresh->locate("m1comp;m1number", {"ABC", light->field("m1number").asString()}));
        EXPECT_EQ(shown(*light).section('|', 1), shown(*fresh).section('|', 1));
    }
    EXPECT_EQ(light->recordCount(), kRows);
}

TEST_F(ReleaseBehindTest, ARowDeletedBehindItsBackIsAFailureAndADetailFollowsItsMaster)
{
    auto light = cursor(true);
    walk(*light);
    auto detail = std::make_unique<qv::Table>(tdb->db(), "qvtrtbl", "QVTR");
    detail->setIndexFieldNames("T1COMP;T1NUMBER;T1SEQ");
    detail->setMasterSource(light.get(), "M1COMP;M1NUMBER");
    detail->open();
    for (int i = 0; i < kRows; i += 3) {
        ASSERT_TRUE(light->locate("m1comp;m1number", {"ABC", number(i)}));
        EXPECT_EQ(detail->isEmpty(), i % 4 != 1) << i;
        if (i % 4 == 1) {
            EXPECT_DOUBLE_EQ(detail->field("t1amount").asFloat(), 10.0 * i);
        }
    }
    light->last();
    tdb->db().exec("DELETE FROM QVMAST WHERE M1COMP = 'ABC' AND M1NUMBER = ?", {number(5)});
    ASSERT_TRUE(light->locate("m1comp;m1number", {"ABC", number(5)}));
    EXPECT_THROW(light->field("m1name").asString(), qv::DbError);
    // The rest read as before; a refresh reads the table again without the row.
    ASSERT_TRUE(light->locate("m1comp;m1number", {"ABC", number(6)}));
    EXPECT_EQ(light->field("m1days").asInteger(), 6);
    light->refresh();
    EXPECT_EQ(light->recordCount(), kRows - 1);
    EXPECT_FALSE(light->locate("m1comp;m1number", {"ABC", number(5)}));
}

TEST_F(ReleaseBehindTest, TurnedOffPartWayTheRestReadsAsBefore)
{
    auto plain = cursor(false);
    auto light = cursor(true);
    light->first();
    light->next();
    light->setReleaseBehind(false);
    EXPECT_EQ(walk(*light), walk(*plain));
    light->refresh();
    EXPECT_EQ(light->rowsHeld(), kRows);   // off: a read holds every row again
    EXPECT_EQ(walk(*light), walk(*plain));
}

TEST_F(ReleaseBehindTest, ReopenedWithOtherFieldsReadsRowsAgainWithThem)
{
    auto light = cursor(true);
    walk(*light);
    ASSERT_TRUE(light->locate("m1comp;m1number", {"ABC", number(3)}));
    EXPECT_EQ(light->field("m1days").asInteger(), 3);
    light->close();
    light->setDeclaredFields({"M1NAME", "M1DAYS"});   // the key columns are read unseen
    light->open();
    for (light->first(); !light->eof(); light->next()) {
    }
    for (int i : {0, 150, 299}) {
        ASSERT_TRUE(light->locate("m1comp;m1number", {"ABC", number(i)}));
        EXPECT_EQ(light->field("m1days").asInteger(), i);
        EXPECT_EQ(light->field("m1name").asString(), i % 5 == 0 ? QString() : QStringLiteral("Name %1  ").arg(i));
    }
    EXPECT_THROW(light->field("m1salary"), qv::DbError);
}

} // namespace
