// The table cursor on a real Firebird database: navigation, locate, master-detail links,
// changes, declared fields, CHAR padding and the shared transaction.
#include "db/table.h"
#include "db/fbdriver.h"
#include "support/fixtures.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdb = std::make_unique<qvtest::TempDatabase>();
        auto& db = tdb->db();
        db.exec("CREATE TABLE QVMAST (M1COMP CHAR(3) NOT NULL, M1NUMBER CHAR(5) NOT NULL, M1NAME CHAR(20), "
                "M1SALARY DOUBLE PRECISION, M1DAYS INTEGER, M1BANK CHAR(3), "
                "CONSTRAINT PK_QVMAST PRIMARY KEY (M1COMP, M1NUMBER))");
        db.exec("CREATE TABLE QVTR (T1COMP CHAR(3) NOT NULL, T1NUMBER CHAR(5) NOT NULL, T1PERIOD INTEGER NOT NULL, "
                "T1AMOUNT DOUBLE PRECISION, CONSTRAINT PK_QVTR PRIMARY KEY (T1COMP, T1NUMBER, T1PERIOD))");
        db.exec("CREATE TABLE QVBANK (B3COMP CHAR(3) NOT NULL, B3BANK CHAR(3) NOT NULL, B3NAME VARCHAR(30), "
                "CONSTRAINT PK_QVBANK PRIMARY KEY (B3COMP, B3BANK))");
        db.commit();
        master("ABC", "    1", "Moyo", 1000, 22, "001");
        master("ABC", "    2", "ncube", 2000, 20, "002");
        master("ABC", "   12", "Smith", 3000, 21, "009");
        master("XYZ", "    1", "Other", 4000, 10, "001");
        tran("ABC", "    1", 1, 10);
        tran("ABC", "    1", 2, 20);
        tran("ABC", "    2", 1, 30);
        db.exec("INSERT INTO QVBANK VALUES ('ABC', '001', 'CBZ Bank')");
        db.exec("INSERT INTO QVBANK VALUES ('ABC', '002', 'Stanbic')");
        db.commit();
    }
    void master(const char* c, const char* n, const char* name, double sal, int days, const char* bank)
    {
        tdb->db().exec("INSERT INTO QVMAST VALUES (?, ?, ?, ?, ?, ?)", {c, n, name, sal, days, bank});
    }
    void tran(const char* c, const char* n, int p, double a) { tdb->db().exec("INSERT INTO QVTR VALUES (?, ?, ?, ?)", {c, n, p, a}); }
    QStringList numbers(qv::Table& t)
    {
        QStringList l;
        for (t.first(); !t.eof(); t.next()) l << t.field("m1number").asString();
        return l;
    }
    std::unique_ptr<qvtest::TempDatabase> tdb;
};

TEST_F(TableTest, WalksInIndexOrderWithEofAndBof)
{
    qv::Table t(tdb->db(), "qvmastertbl", "QVMAST");
    t.setIndexFieldNames("M1COMP;M1NUMBER");
    t.open();
    EXPECT_EQ(numbers(t), QStringList({"    1", "    2", "   12", "    1"}));
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.field("m1number").asString(), "    1");  // stays on the last row
    t.first();
    EXPECT_TRUE(t.bof());
    t.prior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recordCount(), 4);
    t.last();
    EXPECT_EQ(t.field("M1COMP").asString(), "XYZ");
    EXPECT_EQ(t.recNo(), 4);
    // changing the index at run time re-orders
    t.setIndexFieldNames("M1NAME");
    t.first();
    EXPECT_EQ(t.field("m1name").asString(), "Moyo");
}

TEST_F(TableTest, CharValuesLoseOnlyTrailingPadding)
{
    qv::Table t(tdb->db(), "qvmastertbl", "QVMAST");
    t.open();
    ASSERT_TRUE(t.locate("M1COMP;M1NUMBER", {"ABC", "   12"}));
    EXPECT_EQ(t.field("m1name").asString(), "Smith");
    EXPECT_EQ(t.field("m1number").asString(), "   12");
    EXPECT_EQ(t.field("m1name").size(), 20);
    // texts outside ASCII keep their characters and the column width counts characters
    t.edit();
    t.field("m1name").set(QString::fromUtf8("Tendai Müller-Ñandú Zvakanaka"));
    t.post();
    t.close();
    t.open();
    ASSERT_TRUE(t.locate("M1COMP;M1NUMBER", {"ABC", "   12"}));
    EXPECT_EQ(t.field("m1name").asString(), QString::fromUtf8("Tendai Müller-Ñandú"));
}

TEST_F(TableTest, LocateExactCaseInsensitiveAndMiss)
{
    qv::Table t(tdb->db(), "qvmastertbl", "QVMAST");
    t.setIndexFieldNames("M1COMP;M1NUMBER");
    t.open();
    ASSERT_TRUE(t.locate("M1COMP;M1NUMBER", {"ABC", "    2"}));
    EXPECT_EQ(t.field("m1name").asString(), "ncube");
    // a miss leaves the cursor where it was
    EXPECT_FALSE(t.locate("M1COMP;M1NUMBER", {"ABC", "    7"}));
    EXPECT_EQ(t.field("m1name").asString(), "ncube");
    EXPECT_FALSE(t.locate("m1comp;m1name", {"ABC", "NCUBE"}));
    ASSERT_TRUE(t.locate("m1comp;m1name", {"abc", "NCUBE"}, qv::Locate::CaseInsensitive));
    EXPECT_EQ(t.field("m1number").asString(), "    2");
    ASSERT_TRUE(t.locate("M1NAME", {"Smi"}, qv::Locate::Partial));
    EXPECT_EQ(t.field("m1number").asString(), "   12");
    // numbers match whatever form they are given in
    ASSERT_TRUE(t.locate("M1DAYS", {"20"}));
    EXPECT_EQ(t.field("m1name").asString(), "ncube");
    ASSERT_TRUE(t.locate("M1SALARY", {3000}));
    EXPECT_EQ(t.field("m1name").asString(), "Smith");
    // a posted change is found by the next locate
    t.edit();
    t.field("m1name").set("Changed");
    t.post();
    EXPECT_TRUE(t.locate("M1NAME", {"Changed"}));
    EXPECT_THROW(t.locate("M1NOPE", {"x"}), qv::DbError);
}

// A few rows are looked through without an index, more through one: both find the first row of a
// key that several rows share, and a field named in capitals or in mixed case is the same field.
TEST_F(TableTest, FewAndManyRowsLocateTheFirstOfEqualKeys)
{
    qv::Table t(tdb->db(), "qvmastertbl", "QVMAST");
    t.setIndexFieldNames("M1COMP;M1NUMBER");
    t.open();
    for (const bool many : {false, true}) {
        if (many) {
            master("ZZZ", "    9", "Last", 5, 1, "001");
            tdb->db().commit();   // closes the cursor
            t.open();
            ASSERT_EQ(t.recordCount(), 5);
        }
        ASSERT_TRUE(t.locate("M1BANK", {"001"})) << many;
        EXPECT_EQ(t.recNo(), 1) << many;
        ASSERT_TRUE(t.locate("m1comp;m1bank", {"xyz", "001"}, qv::Locate::CaseInsensitive)) << many;
        EXPECT_EQ(t.recNo(), 4) << many;
        EXPECT_FALSE(t.locate("m1comp;m1bank", {"xyz", "001"})) << many;
        EXPECT_EQ(t.field("M1NAME").asString(), "Other") << many;
        EXPECT_EQ(t.field(QStringLiteral("m1Name")).asString(), "Other") << many;
        EXPECT_THROW(t.field("M1NOPE"), qv::DbError) << many;
    }
}

TEST_F(TableTest, DetailFollowsMasterAndTakesItsKeyOnInsert)
{
    qv::Table m(tdb->db(), "qvmastertbl", "QVMAST");
    qv::Table d(tdb->db(), "qvtrantbl", "QVTR");
    m.setIndexFieldNames("M1COMP;M1NUMBER");
    d.setIndexFieldNames("T1COMP;T1NUMBER;T1PERIOD");
    d.setMasterSource(&m, "M1COMP;M1NUMBER");
    m.open();
    d.open();
    EXPECT_EQ(d.recordCount(), 2);
    m.next();
    EXPECT_EQ(d.recordCount(), 1);
    EXPECT_DOUBLE_EQ(d.field("t1amount").asFloat(), 30);
    ASSERT_TRUE(m.locate("M1COMP;M1NUMBER", {"ABC", "   12"}));
    EXPECT_TRUE(d.isEmpty());
    EXPECT_TRUE(d.eof());
    d.insert();
    d.field("t1period").set(5);
    d.field("t1amount").set(55.5);
    d.post();
    EXPECT_EQ(d.field("t1number").asString(), "   12");
    EXPECT_EQ(d.field("t1comp").asString(), "ABC");
    EXPECT_EQ(tdb->db().scalar("SELECT T1AMOUNT FROM QVTR WHERE T1NUMBER = '   12'").toDouble(), 55.5);
    // the link can be changed at run time
    d.setMasterSource(nullptr, QString());
    EXPECT_EQ(d.recordCount(), 4);
    // two cursors over one table keep their own rows and filters
    qv::Table d2(tdb->db(), "qvtranctbl", "QVTR");
    d2.setFilter("t1period = 2");
    d2.setFiltered(true);
    d2.open();
    EXPECT_EQ(d2.recordCount(), 1);
    d.first();
    EXPECT_EQ(d.recordCount(), 4);
}

TEST_F(TableTest, EditPostCancelAndValuesCutToWidth)
{
    qv::Table t(tdb->db(), "qvmastertbl", "QVMAST");
    t.open();
    EXPECT_THROW(t.field("m1name").set("x"), qv::DbError);  // not in edit mode
    t.edit();
    t.field("m1name").set("A name far longer than twenty characters");
    t.field("m1salary").set("1234.5");
    t.post();
    EXPECT_EQ(t.field("m1name").asString(), "A name far longer th");
    EXPECT_EQ(tdb->db().scalar("SELECT M1SALARY FROM QVMAST WHERE M1COMP='ABC' AND M1NUMBER='    1'").toDouble(), 1234.5);
    t.edit();
    t.field("m1name").set("Dropped");
    t.cancel();
    EXPECT_EQ(t.field("m1name").asString(), "A name far longer th");
    t.edit();
    EXPECT_THROW(t.field("m1days").set("12x"), qv::DbError);
    t.cancel();
    // moving posts a pending edit
    t.edit();
    t.field("m1days").set(5);
    t.next();
    EXPECT_EQ(tdb->db().scalar("SELECT M1DAYS FROM QVMAST WHERE M1COMP='ABC' AND M1NUMBER='    1'").toInt(), 5);
    // a failed post leaves the row in edit mode
    t.append();
    t.field("m1comp").set("ABC");
    t.field("m1number").set("    2");  // duplicate key
    EXPECT_THROW(t.post(), qv::DbError);
    EXPECT_EQ(t.state(), qv::TableState::Insert);
    t.cancel();
    EXPECT_EQ(t.recordCount(), 4);
}

TEST_F(TableTest, DeleteMakesTheNextRowCurrent)
{
    qv::Table t(tdb->db(), "qvmastertbl", "QVMAST");
    t.setIndexFieldNames("M1COMP;M1NUMBER");
    t.open();
    t.next();
    t.remove();  // "    2"
    EXPECT_EQ(t.field("m1number").asString(), "   12");
    EXPECT_FALSE(t.eof());
    t.last();
    t.remove();  // XYZ, the last row
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.field("m1number").asString(), "   12");
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(tdb->db().scalar("SELECT COUNT(*) FROM QVMAST").toInt(), 2);
    // the classic loop: delete some, step over the rest
    for (t.first(); !t.eof();) {
        if (t.field("m1days").asInteger() > 0)
            t.remove();
        else
            t.next();
    }
    EXPECT_TRUE(t.isEmpty());
}

TEST_F(TableTest, DeclaredFieldsAreAProbe)
{
    qv::Table t(tdb->db(), "qvmastertbl", "QVMAST");
    t.setDeclaredFields({"M1COMP", "M1NUMBER", "M1NAME"});
    t.open();
    EXPECT_EQ(t.field("m1name").asString(), "Moyo");
    try {
        t.field("m1salary");
        FAIL();
    } catch (const qv::DbError& e) {
        EXPECT_TRUE(e.message().contains("m1salary")) << e.message().toStdString();
    }
    t.close();
    t.setDeclaredFields({"M1COMP", "M1NUMBER", "M1NEWCOLUMN"});
    try {
        t.open();
        FAIL();
    } catch (const qv::DbError& e) {
        EXPECT_TRUE(e.message().contains("m1newcolumn")) << e.message().toStdString();
    }
    EXPECT_FALSE(t.isActive());
    // a subset without the key still writes back by key
    qv::Table s(tdb->db(), "qvmastersub", "QVMAST");
    s.setDeclaredFields({"M1NAME"});
    s.open();
    s.edit();
    s.field("m1name").set("Renamed");
    s.post();
    EXPECT_EQ(tdb->db().scalar("SELECT COUNT(*) FROM QVMAST WHERE M1NAME = 'Renamed'").toInt(), 1);
}

TEST_F(TableTest, LookupFieldsRangesAndBookmarks)
{
    qv::Table bank(tdb->db(), "qvbnktbl", "QVBANK");
    qv::Table t(tdb->db(), "qvmastertbl", "QVMAST");
    t.setIndexFieldNames("M1COMP;M1NUMBER");
    t.addLookupField({"m1bankname", &bank, "B3BANK", "M1BANK", "B3NAME"});
    t.open();
    EXPECT_EQ(t.field("m1bankname").asString(), "CBZ Bank");
    t.next();
    EXPECT_EQ(t.field("m1bankname").asString(), "Stanbic");
    t.next();
    EXPECT_TRUE(t.field("m1bankname").isNull());
    auto b = t.bookmark();
    t.setRange({"ABC", "    1"}, {"ABC", "    2"});
    EXPECT_EQ(numbers(t), QStringList({"    1", "    2"}));
    t.cancelRange();
    EXPECT_EQ(t.recordCount(), 4);
    EXPECT_TRUE(t.gotoBookmark(b));
    EXPECT_EQ(t.field("m1name").asString(), "Smith");
}

TEST_F(TableTest, CommitClosesTablesRollbackUndoes)
{
    auto& db = tdb->db();
    qv::Table t(db, "qvmastertbl", "QVMAST");
    t.open();
    t.edit();
    t.field("m1days").set(99);
    db.commit();  // posts the pending edit, then closes
    EXPECT_FALSE(t.isActive());
    t.open();
    EXPECT_TRUE(t.locate("M1DAYS", {99}));
    db.commitRetaining();
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(t.field("m1days").asInteger(), 99);
    t.edit();
    t.field("m1days").set(1);
    t.post();
    db.rollback();
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(db.scalar("SELECT M1DAYS FROM QVMAST WHERE M1DAYS = 99").toInt(), 99);
}

TEST_F(TableTest, CachedUpdatesWaitForApply)
{
    auto& db = tdb->db();
    qv::Table t(db, "qvcallowtbl", "QVBANK");
    t.setCachedUpdates(true);
    t.open();
    t.append();
    t.field("b3comp").set("ABC");
    t.field("b3bank").set("003");
    t.field("b3name").set("FBC");
    t.post();
    t.first();
    t.remove();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM QVBANK").toInt(), 2);
    t.applyUpdates();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM QVBANK").toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM QVBANK WHERE B3BANK = '003'").toInt(), 1);
    EXPECT_EQ(t.recordCount(), 2);
    t.first();
    t.remove();
    t.cancelUpdates();
    EXPECT_EQ(t.recordCount(), 2);
}

// 2,000 rows of company "BIG" between the fixture's ABC and XYZ rows.
class BigTableTest : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        QSqlQuery& ins = tdb->db().prepared("INSERT INTO QVMAST (M1COMP, M1NUMBER, M1NAME, M1DAYS, M1BANK) VALUES (?, ?, ?, ?, ?)");
        for (int i = 1; i <= kBig; ++i) {
            ins.bindValue(0, "BIG");
            ins.bindValue(1, num(i));
            ins.bindValue(2, QString("Employee %1").arg(i));
            ins.bindValue(3, i % 7);
            ins.bindValue(4, i % 3 == 0 ? "001" : "002");
            ASSERT_TRUE(ins.exec());
        }
        tdb->db().commit();
    }
    static QString num(int i) { return QString::number(i).rightJustified(5, ' '); }
    // Every row of a walk by key, and how often each key came.
    static QHash<QString, int> walk(qv::Table& t, int& rows)
    {
        QHash<QString, int> seen;
        rows = 0;
        for (t.first(); !t.eof(); t.next()) {
            ++rows;
            ++seen[t.field("m1comp").asString() + "/" + t.field("m1number").asString()];
        }
        return seen;
    }
    static constexpr int kBig = 2000;
};

TEST_F(BigTableTest, AWrittenRowIsReadOnce)
{
    enum class Change { Insert, EditKey, CachedInsertThenCommitRetaining };
    struct Case {
        const char* what;
        Change change;
        const char* comp;      // the new row's key (Insert), or the key an edit moves the current row to
        const char* number;
        const char* filter;
        bool range;            // range over company BIG
        int moves;             // rows passed before the change
    } cases[] = {
        {"new key after the rows read", Change::Insert, "BIG", " 9999", "", false, 5},
        {"new key after the rows read, one row read", Change::Insert, "WWW", "    1", "", false, 0},
        {"new key before the rows read", Change::Insert, "AAA", "    1", "", false, 5},
        {"new key among the rows read", Change::Insert, "ABC", "    3", "", false, 5},
        {"filtered, new key after the rows read", Change::Insert, "BIG", " 9999", "m1comp = 'BIG'", false, 5},
        {"range, new key after the rows read", Change::Insert, "BIG", " 9999", "", true, 5},
        {"range, new key before the rows read", Change::Insert, "BIG", "    0", "", true, 5},
        {"key moved forward past the rows read", Change::EditKey, "BIG", " 9998", "", false, 5},
        {"filtered, key moved forward", Change::EditKey, "BIG", " 9998", "m1comp = 'BIG'", false, 5},
        {"cached insert written by a retaining commit", Change::CachedInsertThenCommitRetaining, "BIG", " 9999", "", false, 5},
    };
    auto& db = tdb->db();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto setUp = [&](qv::Table& t) {
            t.setIndexFieldNames("M1COMP;M1NUMBER");
            if (*c.filter) t.applyFilter(c.filter);
            if (c.range) t.setRange({"BIG"}, {"BIG"});
            t.setCachedUpdates(c.change == Change::CachedInsertThenCommitRetaining);
            t.open();
        };
        int before = 0;
        {
            qv::Table probe(db, "probe", "QVMAST");
            setUp(probe);
            walk(probe, before);
        }
        qv::Table t(db, "qvmastertbl", "QVMAST");
        setUp(t);
        t.moveBy(c.moves);
        const QString moved = t.field("m1comp").asString() + "/" + t.field("m1number").asString();
        if (c.change == Change::EditKey) {
            t.edit();
        } else {
            t.insert();
            t.field("m1comp").set(c.comp);
        }
        t.field("m1number").set(c.number);
        t.post();
        if (c.change == Change::CachedInsertThenCommitRetaining) db.commitRetaining();
        int rows = 0;
        const QHash<QString, int> seen = walk(t, rows);
        const QString key = QString(c.comp) + "/" + c.number;
        EXPECT_EQ(rows, before + (c.change == Change::EditKey ? 0 : 1));
        EXPECT_EQ(seen.value(key), 1);
        if (c.change == Change::EditKey) {
            EXPECT_EQ(seen.value(moved), 0);
        }
        for (auto it = seen.cbegin(); it != seen.cend(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM QVMAST WHERE M1COMP = ? AND M1NUMBER = ?", {c.comp, c.number}).toInt(), 1);
        db.rollback();
    }
}

// The row a locate finds, against a walk that looks for the first row with the value.
int firstRecNo(qv::Table& t, const QString& field, const QVariant& value)
{
    for (t.first(); !t.eof(); t.next())
        if (t.field(field).asString() == value.toString()) return t.recNo();
    return 0;
}

// The cursors keep the short texts they read once, so that the rows of a large cursor share the
// marks and codes they repeat. A company's numbers and names, each met once, fill that store again
// and again; a code first met late in the rows is shared by its rows all the same.
TEST_F(TableTest, ACodeMetLateInManyRowsIsSharedByThem)
{
    QSqlQuery& ins = tdb->db().prepared("INSERT INTO QVMAST (M1COMP, M1NUMBER, M1NAME, M1DAYS, M1BANK) VALUES (?, ?, ?, ?, ?)");
    constexpr int kRows = 6000, kLate = 5000;
    for (int i = 1; i <= kRows; ++i) {
        ins.bindValue(0, "BIG");
        ins.bindValue(1, QString::number(i).rightJustified(5, ' '));
        ins.bindValue(2, QString("Employee %1").arg(i));
        ins.bindValue(3, i % 7);
        ins.bindValue(4, i > kLate ? "003" : (i % 2 ? "001" : "002"));
        ASSERT_TRUE(ins.exec());
    }
    tdb->db().commit();
    qv::Table t(tdb->db(), "qvmast", "QVMAST");
    t.setIndexFieldNames("M1COMP;M1NUMBER");
    t.applyFilter("m1comp = 'BIG'");
    t.open();
    std::vector<QString> late;
    int rows = 0;
    for (t.first(); !t.eof(); t.next()) {
        ++rows;
        const QString bank = t.field("m1bank").asString();
        ASSERT_EQ(bank, rows > kLate ? "003" : (rows % 2 ? "001" : "002")) << rows;
        ASSERT_EQ(t.field("m1name").asString(), QString("Employee %1").arg(rows));
        if (rows > kLate) late.push_back(bank);
    }
    ASSERT_EQ(rows, kRows);
    // At most one new start of the store falls among the late rows: one or two buffers, never a
    // text of each row's own.
    std::set<const QChar*> buffers;
    for (const QString& b : late) buffers.insert(b.constData());
    EXPECT_LE(buffers.size(), 2u);
}

TEST_F(BigTableTest, LocateElseAppendKeepsOneIndex)
{
    qv::Table t(tdb->db(), "qvmastertbl", "QVMAST");
    t.setIndexFieldNames("M1COMP;M1NUMBER");
    t.open();
    for (int i = 1; i <= 300; ++i) {
        const int n = i % 2 ? i : kBig + i;  // every other key is new
        if (t.locate("M1COMP;M1NUMBER", {"BIG", num(n)})) {
            ASSERT_EQ(t.field("m1name").asString(), QString("Employee %1").arg(n));
            continue;
        }
        t.append();
        t.field("m1comp").set("BIG");
        t.field("m1number").set(num(n));
        t.field("m1name").set(QString("New %1").arg(n));
        t.post();
    }
    EXPECT_EQ(t.locateIndexBuilds(), 1);
    // every appended row is found where it is, and found once
    for (int i = 2; i <= 300; i += 2) {
        ASSERT_TRUE(t.locate("M1COMP;M1NUMBER", {"BIG", num(kBig + i)})) << i;
        EXPECT_EQ(t.field("m1name").asString(), QString("New %1").arg(kBig + i));
        EXPECT_EQ(t.recNo(), 4 + kBig + i / 2);
    }
    EXPECT_EQ(t.recordCount(), 4 + kBig + 150);
    EXPECT_EQ(t.locateIndexBuilds(), 1);
}

TEST_F(BigTableTest, TheIndexFollowsInsertsKeyChangesAndDeletes)
{
    qv::Table t(tdb->db(), "qvmastertbl", "QVMAST");
    t.setIndexFieldNames("M1COMP;M1NUMBER");
    t.open();
    ASSERT_TRUE(t.locate("M1COMP;M1NUMBER", {"BIG", num(10)}));
    ASSERT_TRUE(t.locate("M1BANK", {"001"}));   // a key many rows share: the first of them
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(t.locateIndexBuilds(), 2);

    // an insert in the middle moves the rows after it
    ASSERT_TRUE(t.locate("M1COMP;M1NUMBER", {"BIG", num(10)}));
    t.insert();
    t.field("m1comp").set("BIG");
    t.field("m1number").set(" 0010");
    t.field("m1bank").set("777");
    t.post();
    ASSERT_TRUE(t.locate("M1COMP;M1NUMBER", {"BIG", " 0010"}));
    EXPECT_EQ(t.recNo(), 4 + 9);
    ASSERT_TRUE(t.locate("M1COMP;M1NUMBER", {"BIG", num(10)}));
    EXPECT_EQ(t.field("m1name").asString(), "Employee 10");
    EXPECT_EQ(t.recNo(), 4 + 10);
    ASSERT_TRUE(t.locate("M1COMP;M1NUMBER", {"XYZ", "    1"}));
    EXPECT_EQ(t.field("m1name").asString(), "Other");

    // a changed key is found under its new value only
    ASSERT_TRUE(t.locate("M1COMP;M1NUMBER", {"BIG", num(20)}));
    t.edit();
    t.field("m1number").set(" 5020");
    t.post();
    EXPECT_FALSE(t.locate("M1COMP;M1NUMBER", {"BIG", num(20)}));
    ASSERT_TRUE(t.locate("M1COMP;M1NUMBER", {"BIG", " 5020"}));
    EXPECT_EQ(t.field("m1name").asString(), "Employee 20");

    // the first row of a shared value changes it: the next row with the value is found
    ASSERT_TRUE(t.locate("M1BANK", {"001"}));
    t.edit();
    t.field("m1bank").set("555");
    t.post();
    ASSERT_TRUE(t.locate("M1BANK", {"001"}));
    EXPECT_EQ(t.field("m1comp").asString() + "/" + t.field("m1number").asString(), "BIG/    3");
    EXPECT_EQ(t.recNo(), 3 + 3);
    ASSERT_TRUE(t.locate("M1BANK", {"555"}));
    EXPECT_EQ(t.field("m1name").asString(), "Moyo");

    // deletes: the deleted key is gone, the rows after it are found where they now are
    ASSERT_TRUE(t.locate("M1COMP;M1NUMBER", {"BIG", num(5)}));
    t.remove();
    EXPECT_FALSE(t.locate("M1COMP;M1NUMBER", {"BIG", num(5)}));
    for (int n : {6, 7, 1000, 2000}) {
        ASSERT_TRUE(t.locate("M1COMP;M1NUMBER", {"BIG", num(n)})) << n;
        EXPECT_EQ(t.field("m1name").asString(), QString("Employee %1").arg(n));
        const int found = t.recNo();
        EXPECT_EQ(found, firstRecNo(t, "m1number", num(n))) << n;
    }
    // the first row with a shared value deleted: the next one with it is found
    ASSERT_TRUE(t.locate("M1BANK", {"001"}));
    const int firstBank = t.recNo();
    t.remove();
    ASSERT_TRUE(t.locate("M1BANK", {"001"}));
    const int nextBank = t.recNo();
    EXPECT_EQ(nextBank, firstRecNo(t, "m1bank", "001"));
    EXPECT_EQ(nextBank, firstBank + 1);  // BIG 6: only BIG 4 is between (BIG 5 is gone)
    // the last row with a value deleted: not found any more
    ASSERT_TRUE(t.locate("M1BANK", {"777"}));
    t.remove();
    EXPECT_FALSE(t.locate("M1BANK", {"777"}));
    EXPECT_EQ(t.locateIndexBuilds(), 2);
    EXPECT_EQ(t.recordCount(), 4 + kBig - 2);

    // a long run of deletes with no locate between them costs more than a rebuild: the index is
    // dropped and built once more by the next locate
    t.first();
    for (int i = 0; i < 50; ++i) t.remove();
    ASSERT_TRUE(t.locate("M1COMP;M1NUMBER", {"BIG", num(1000)}));
    const int found = t.recNo();
    EXPECT_EQ(t.field("m1name").asString(), "Employee 1000");
    EXPECT_EQ(found, firstRecNo(t, "m1number", num(1000)));
    EXPECT_FALSE(t.locate("M1COMP;M1NUMBER", {"BIG", num(40)}));
    EXPECT_EQ(t.locateIndexBuilds(), 3);
}

TEST_F(TableTest, ACommitWritesCachedUpdatesARollbackDiscardsThem)
{
    auto& db = tdb->db();
    auto change = [&](qv::Table& t) {
        t.setCachedUpdates(true);
        t.open();
        t.append();
        t.field("b3comp").set("ABC");
        t.field("b3bank").set("003");
        t.field("b3name").set("FBC");
        t.post();
        ASSERT_TRUE(t.locate("B3BANK", {"002"}));
        t.edit();
        t.field("b3name").set("Stanbic Bank");
        t.post();
        ASSERT_TRUE(t.locate("B3BANK", {"001"}));
        t.remove();
        ASSERT_TRUE(t.updatesPending());
    };
    auto banks = [&] {
        QStringList l;
        QSqlQuery q = db.exec("SELECT B3BANK, B3NAME FROM QVBANK ORDER BY B3BANK");
        while (q.next()) l << q.value(0).toString().trimmed() + " " + q.value(1).toString();
        return l;
    };
    const QStringList before = banks();
    {
        qv::Table t(db, "qvcbanktbl", "QVBANK");
        change(t);
        db.rollback();
        EXPECT_FALSE(t.updatesPending());
        EXPECT_EQ(banks(), before);
    }
    const QStringList after{"002 Stanbic Bank", "003 FBC"};
    {
        qv::Table t(db, "qvcbanktbl", "QVBANK");
        change(t);
        db.commit();
        EXPECT_FALSE(t.isActive());
        EXPECT_FALSE(t.updatesPending());
        EXPECT_EQ(banks(), after);
    }
    {
        // a retaining commit writes them too, and the table stays on its rows
        qv::Table t(db, "qvcbanktbl", "QVBANK");
        t.setCachedUpdates(true);
        t.open();
        ASSERT_TRUE(t.locate("B3BANK", {"003"}));
        t.edit();
        t.field("b3name").set("First Capital");
        t.post();
        db.commitRetaining();
        EXPECT_TRUE(t.isActive());
        EXPECT_FALSE(t.updatesPending());
        EXPECT_EQ(t.recordCount(), 2);
        EXPECT_EQ(db.scalar("SELECT B3NAME FROM QVBANK WHERE B3BANK = '003'").toString(), "First Capital");
    }
    db.commit();
}

TEST_F(TableTest, ACommitThatCannotWriteCachedUpdatesStopsNamingTheComponent)
{
    auto& db = tdb->db();
    qv::Table t(db, "qvcbanktbl", "QVBANK");
    t.setCachedUpdates(true);
    t.open();
    t.append();
    t.field("b3comp").set("ABC");
    t.field("b3bank").set("004");
    t.post();
    t.append();
    t.field("b3comp").set("ABC");
    t.field("b3bank").set("001");  // already there
    t.post();
    try {
        db.commit();
        FAIL() << "the commit went through";
    } catch (const qv::DbError& e) {
        EXPECT_TRUE(e.message().startsWith("The commit stopped: the cached changes of qvcbanktbl could not be written"))
            << e.message().toStdString();
    }
    // nothing is committed behind the error, and what was not written is still kept
    EXPECT_TRUE(t.isActive());
    EXPECT_TRUE(t.updatesPending());
    db.rollback();
    EXPECT_FALSE(t.updatesPending());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM QVBANK").toInt(), 2);
}

TEST_F(TableTest, EmptyTableAndClosedTableErrors)
{
    qv::Table t(tdb->db(), "qvtrantbl", "QVTR");
    EXPECT_THROW(t.first(), qv::DbError);
    t.open();
    t.emptyTable();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(tdb->db().scalar("SELECT COUNT(*) FROM QVTR").toInt(), 0);
    EXPECT_THROW(t.remove(), qv::DbError);
}

} // namespace

namespace {

// The cursor keeps its write statements by shape and its last SELECT for the next read of the same
// text: what is written and read must be as if each were made afresh, across commits, a schema
// change and the connection closed and opened again.
TEST_F(TableTest, ReusedStatementsWriteAndReadAsNewOnesWould)
{
    qv::Database& db = tdb->db();
    const auto driver = [&]() -> qv::FbDriver& { return *qobject_cast<qv::FbDriver*>(db.sql().driver()); };
    qv::Table m(db, "qvmastertbl", "QVMAST");
    qv::Table d(db, "qvtrantbl", "QVTR");
    m.setIndexFieldNames("M1COMP;M1NUMBER");
    d.setIndexFieldNames("T1COMP;T1NUMBER;T1PERIOD");
    d.setMasterSource(&m, "M1COMP;M1NUMBER");
    const auto amounts = [&] {
        QStringList l;
        for (d.first(); !d.eof(); d.next()) l << d.field("t1number").asString().trimmed() + ":" + d.field("t1amount").asString();
        return l.join(' ');
    };
    // Edits of different columns, one after the other on one cursor, each write only their own.
    struct Edit {
        const char* number;
        const char* field;
        QVariant value;
    };
    const Edit edits[] = {{"    1", "m1name", "Banda"}, {"    2", "m1days", 7}, {"    1", "m1salary", 1500.5},
                          {"   12", "m1name", "Phiri"}, {"    2", "m1bank", QVariant()}, {"    1", "m1days", 9}};
    const auto walk = [&](int round) {
        m.open();
        d.open();
        for (const Edit& e : edits) {
            ASSERT_TRUE(m.locate("M1COMP;M1NUMBER", {"ABC", e.number})) << e.number;
            m.edit();
            m.field(e.field).set(e.value);
            // The first write after a commit prepares its statement again: none is kept from an
            // ended transaction.
            const quint64 before = driver().statementsPrepared();
            m.post();
            if (&e == &edits[0]) {
                EXPECT_GT(driver().statementsPrepared(), before) << round;
            }
            // the detail re-reads for every master row
            EXPECT_EQ(amounts(), QString(e.number) == "    1" ? QString("1:%1 1:%2").arg(10 + round).arg(20)
                                 : QString(e.number) == "    2" ? "2:30"
                                                                 : "")
                << e.number << " round " << round;
        }
    };
    walk(0);
    const QString expected = "Banda|1500.5|9|001;ncube|2000|7|<null>;Phiri|3000|21|009";
    const auto stored = [&] {
        QStringList rows;
        QSqlQuery q = db.exec("SELECT M1NAME, M1SALARY, M1DAYS, M1BANK FROM QVMAST WHERE M1COMP = 'ABC' ORDER BY M1NUMBER");
        while (q.next())
            rows << QStringList({q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).isNull() ? "<null>" : q.value(3).toString().trimmed()})
                        .join('|');
        return rows.join(';');
    };
    EXPECT_EQ(stored(), expected);
    // After a commit that leaves the cursors open (the prepared statements of the transaction are
    // gone, the cursors' own are not used again), a schema change and the connection opened again,
    // the same cursors write and read as before.
    for (int round = 1; round <= 3; ++round) {
        if (round == 1) {
            db.commitRetaining();   // the cursors stay open on their rows
        } else if (round == 2) {
            db.commit();
            db.exec("ALTER TABLE QVTR ADD T1NOTE VARCHAR(10)");
            db.commit();
            db.forgetMeta();
        } else {
            db.close();
            db.open();
        }
        db.exec("UPDATE QVTR SET T1AMOUNT = ? WHERE T1NUMBER = '    1' AND T1PERIOD = 1", {10 + round});
        db.exec("UPDATE QVMAST SET M1NAME = 'x', M1SALARY = 1, M1DAYS = 1, M1BANK = '001' WHERE M1COMP = 'ABC'");
        if (m.isActive()) {
            m.refresh();
            d.refresh();
        }
        walk(round);
        // what the edits did not set stays as the statement above left it
        EXPECT_EQ(stored(), "Banda|1500.5|9|001;x|1|7|<null>;Phiri|1|1|001") << round;
    }
}

// A post writes the columns whose values differ from the row as read, and nothing at all when
// none does: a value given as another kind of number, or text with the blanks a CHAR column drops,
// is the same value.
TEST_F(TableTest, APostWritesOnlyTheColumnsThatChangedAndNoStatementForAnUnchangedRow)
{
    qv::Database& db = tdb->db();
    auto* fb = qobject_cast<qv::FbDriver*>(db.sql().driver());
    ASSERT_NE(fb, nullptr);
    QStringList writes;
    fb->setExecuteHook([&writes](const QByteArray& text, bool query) {
        if (!text.trimmed().toUpper().startsWith("SELECT")) writes << QString::fromLatin1(text);
        qv::Database::statementRun(text, query);
    });
    struct Case {
        std::vector<std::pair<const char*, QVariant>> sets;
        const char* statement;   // nullptr: none
    };
    const QString key = QStringLiteral(" WHERE M1COMP = ? AND M1NUMBER = ?");
    const Case cases[] = {
        {{{"m1name", "Moyo"}, {"m1salary", 1000}, {"m1days", 22.0}, {"m1bank", "001"}}, nullptr},
        {{{"m1name", "Moyo   "}, {"m1days", qint64(22)}, {"m1salary", "1000"}}, nullptr},
        {{{"m1days", 23}, {"m1name", "Moyo"}}, "UPDATE QVMAST SET M1DAYS = ?"},
        {{{"m1salary", 1000.5}, {"m1days", 23}}, "UPDATE QVMAST SET M1SALARY = ?"},
        {{{"m1bank", QVariant()}, {"m1name", "Banda"}}, "UPDATE QVMAST SET M1NAME = ?, M1BANK = ?"},
        {{{"m1bank", QVariant()}, {"m1name", "Banda"}}, nullptr},
    };
    qv::Table m(db, "qvmastertbl", "QVMAST");
    m.setIndexFieldNames("M1COMP;M1NUMBER");
    m.open();
    int n = 0;
    for (const Case& k : cases) {
        ++n;
        ASSERT_TRUE(m.locate("M1COMP;M1NUMBER", {"ABC", "    1"}));
        writes.clear();
        m.edit();
        for (const auto& [field, value] : k.sets) m.field(field).set(value);
        m.post();
        EXPECT_EQ(writes, k.statement ? QStringList{QString::fromLatin1(k.statement) + key} : QStringList{}) << "case " << n;
    }
    fb->setExecuteHook(&qv::Database::statementRun);
    db.commit();
    QSqlQuery q = db.exec("SELECT M1NAME, M1SALARY, M1DAYS, M1BANK FROM QVMAST WHERE M1COMP = 'ABC' AND M1NUMBER = '    1'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("Banda"));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1000.5);
    EXPECT_EQ(q.value(2).toInt(), 23);
    EXPECT_TRUE(q.value(3).isNull());
}

// A table without a primary key finds the row to change by all its columns; a null among them is
// matched with IS NULL, and rows that differ in which columns are null each get their own statement.
TEST_F(TableTest, RowsWithoutAKeyAreFoundByTheirValuesNullOrNot)
{
    qv::Database& db = tdb->db();
    db.exec("CREATE TABLE QVLOG (L1TEXT VARCHAR(10), L1CODE INTEGER, L1NOTE VARCHAR(10))");
    db.commit();
    db.exec("INSERT INTO QVLOG VALUES ('a', 1, NULL)");
    db.exec("INSERT INTO QVLOG VALUES ('b', NULL, 'n')");
    db.exec("INSERT INTO QVLOG VALUES ('c', 3, 'n')");
    db.exec("INSERT INTO QVLOG VALUES ('d', NULL, NULL)");
    qv::Table t(db, "qvlogtbl", "QVLOG");
    t.setIndexFieldNames("L1TEXT");
    t.open();
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.field("l1note").set(t.field("l1text").asString() + "!");
        t.post();
    }
    QStringList rows;
    QSqlQuery q = db.exec("SELECT L1TEXT, L1CODE, L1NOTE FROM QVLOG ORDER BY L1TEXT");
    while (q.next()) rows << q.value(0).toString() + (q.value(1).isNull() ? "-" : q.value(1).toString()) + q.value(2).toString();
    EXPECT_EQ(rows.join(' '), "a1a! b-b! c3c! d-d!");
}

} // namespace

namespace {

// A field named by a literal is remembered by the literal's address: whatever that finds must be
// what the name's text finds, on another cursor, in other cases, for a name that is no field (the
// same error), after the fields were built again with other positions, for an address that holds
// another name by now, and for more addresses than the memory first holds.
TEST_F(TableTest, FieldsNamedByLiteralsAreThoseTheirTextNames)
{
    qv::Table all(tdb->db(), "qvmastertbl", "QVMAST");
    qv::Table some(tdb->db(), "qvmastersub", "QVMAST");
    qv::Table bank(tdb->db(), "qvbnktbl", "QVBANK");
    some.setDeclaredFields({"M1NAME", "M1BANK"});   // the key columns read, but hidden
    all.setIndexFieldNames("M1COMP;M1NUMBER");
    some.setIndexFieldNames("M1COMP;M1NUMBER");
    all.open();
    some.open();
    bank.open();
    const auto found = [](qv::Table& t, const auto& name) -> QString {
        try {
            const qv::Field f = t.field(name);
            return QString::number(f.index()) + "=" + f.asString();
        } catch (const qv::DbError& e) {
            return "error: " + e.message();
        }
    };
    const auto byLiteral = [&](qv::Table& t, const char* name) { return found(t, name); };
    const auto byText = [&](qv::Table& t, const char* name) { return found(t, QString::fromUtf8(name)); };
    static const char* const kNames[] = {"m1name", "M1NAME", "m1Name", "m1bank", "m1comp", "m1number", "m1nope", "b3name", ""};
    for (int round = 0; round < 4; ++round) {
        for (qv::Table* t : {&all, &some, &bank})
            for (const char* n : kNames)
                for (int asked = 0; asked < 2; ++asked)   // the second from memory
                    EXPECT_EQ(byLiteral(*t, n), byText(*t, n)) << t->name().toStdString() << " '" << n << "' round " << round;
        if (round == 0) {
            some.close();
            some.setDeclaredFields({"M1BANK", "M1COMP", "M1NAME"});
            some.open();
            all.next();
        } else if (round == 1) {
            // m1number keeps its position but is hidden now: no longer found by its name
            all.close();
            all.setDeclaredFields({"M1COMP"});
            all.open();
            EXPECT_EQ(all.fieldDef(1).name, "m1number");
            EXPECT_TRUE(all.fieldDef(1).hidden);
        } else if (round == 2) {
            all.close();
            all.setDeclaredFields({"M1DAYS", "M1NAME"});
            all.open();
        }
    }
    EXPECT_TRUE(byLiteral(all, "m1bank").startsWith("error: ")) << byLiteral(all, "m1bank").toStdString();
    // One address, one name after another.
    char name[16];
    for (const char* n : {"m1name", "m1days", "m1nope", "m1days", "M1NAME", "m1name"}) {
        std::strcpy(name, n);
        EXPECT_EQ(byLiteral(all, name), byText(all, n)) << n;
    }
    // Many addresses: the memory grows, and starts over past its bound.
    std::vector<std::array<char, 8>> many(5000);
    for (size_t i = 0; i < many.size(); ++i) std::strcpy(many[i].data(), i % 3 == 0 ? "m1days" : i % 3 == 1 ? "m1name" : "m1nope");
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& n : many) ASSERT_EQ(byLiteral(all, n.data()), byText(all, n.data())) << n.data() << " pass " << pass;
}

// A locate's keys are resolved to fields once per text while the fields stay as they are: the
// same text again, after the fields were built again with other positions (the keys hidden), in
// other cases and spacing, with the wrong number of values, naming no field or a lookup field,
// finds the same row or fails with the same error every time.
TEST_F(TableTest, LocateKeysFindAndFailAsTheirTextSays)
{
    qv::Table bank(tdb->db(), "qvbnktbl", "QVBANK");
    qv::Table t(tdb->db(), "qvmastertbl", "QVMAST");
    t.setIndexFieldNames("M1COMP;M1NUMBER");
    t.addLookupField({"m1bankname", &bank, "B3BANK", "M1BANK", "B3NAME"});
    struct Case {
        const char* keys;
        QVariantList values;
        qv::Locate options;
        const char* found;   // the row's name, "" for none, "error: ..." for the start of the error
    };
    const Case cases[] = {
        {"M1COMP;M1NUMBER", {"ABC", "   12"}, qv::Locate::Exact, "Smith"},
        {"m1comp; m1number ", {"ABC", "    2"}, qv::Locate::Exact, "ncube"},
        {"M1COMP;M1NUMBER", {"abc", "    2"}, qv::Locate::CaseInsensitive, "ncube"},
        {"M1COMP;M1NUMBER", {"abc", "    2"}, qv::Locate::Exact, ""},
        {"M1COMP;M1NUMBER", {"ABC"}, qv::Locate::Exact, "error: qvmastertbl: locate on M1COMP;M1NUMBER with 1 values"},
        {"M1COMP;M1NOPE", {"ABC", "x"}, qv::Locate::Exact, "error: qvmastertbl: Field 'm1nope' not found"},
        {"M1BANKNAME", {"CBZ Bank"}, qv::Locate::Exact, "error: qvmastertbl: cannot locate on lookup field 'm1bankname'"},
        {";", {}, qv::Locate::Exact, "error: qvmastertbl: locate needs at least one field"},
        {"M1BANK", {"009"}, qv::Locate::Exact, "Smith"},
        {"m1Name", {"Other"}, qv::Locate::Exact, "Other"},
        {"M1NAME", {"Sm"}, qv::Locate::Partial, "Smith"},
    };
    for (int round = 0; round < 3; ++round) {
        if (round == 1) {
            t.close();
            t.setDeclaredFields({"M1NAME", "M1BANK"});
        } else if (round == 2) {
            t.close();
            t.setDeclaredFields({});
        }
        t.open();
        for (int asked = 0; asked < 2; ++asked)
            for (const Case& c : cases) {
                t.first();
                QString got;
                try {
                    got = t.locate(c.keys, c.values, c.options) ? t.field("m1name").asString() : QString();
                } catch (const qv::DbError& e) {
                    got = "error: " + e.message();
                }
                EXPECT_EQ(got, QString(c.found)) << c.keys << " round " << round << " asked " << asked;
            }
    }
}

// A cursor whose reads alternate between SELECT texts (a filter on and off) and come back to a
// text read before, whose query may run again: every read returns the rows as they are now, also
// after a write, a commit and a filter whose value changed.
TEST_F(TableTest, AlternatingReadsSeeTheRowsAsTheyAreNow)
{
    qv::Table t(tdb->db(), "qvmastertbl", "QVMAST");
    t.setIndexFieldNames("M1COMP;M1NUMBER");
    t.open();
    const auto names = [&] {
        QStringList l;
        for (t.first(); !t.eof(); t.next()) l << t.field("m1name").asString();
        return l.join(',');
    };
    struct Step {
        const char* filter;      // "" for the filter off
        const char* change;      // a statement run first, or ""
        bool commit;
        const char* names;
    };
    const Step steps[] = {
        {"m1bank = '001'", "", false, "Moyo,Other"},
        {"", "", false, "Moyo,ncube,Smith,Other"},
        {"m1bank = '001'", "UPDATE QVMAST SET M1BANK = '001' WHERE M1NUMBER = '   12'", false, "Moyo,Smith,Other"},
        {"", "UPDATE QVMAST SET M1NAME = 'Dube' WHERE M1NUMBER = '    2'", false, "Moyo,Dube,Smith,Other"},
        {"m1bank = '001'", "", true, "Moyo,Smith,Other"},
        {"", "DELETE FROM QVMAST WHERE M1COMP = 'XYZ'", true, "Moyo,Dube,Smith"},
        {"m1bank = '002'", "", false, "Dube"},
        {"m1bank = '001'", "", false, "Moyo,Smith"},
        {"m1bank = '002'", "", false, "Dube"},
        {"", "", false, "Moyo,Dube,Smith"},
    };
    for (const Step& s : steps) {
        if (*s.change) tdb->db().exec(s.change);
        if (s.commit) tdb->db().commit();   // closes the cursor
        t.setFiltered(false);
        if (*s.filter) {
            t.setFilter(s.filter);
            t.setFiltered(true);
        }
        t.ensureOpen();
        EXPECT_EQ(names(), QString(s.names)) << s.filter << " / " << s.change;
    }
}

// A table's description is the same however its name is written, and is read afresh after a
// schema change that the program tells of (forgetMeta), whichever spelling asks first.
TEST_F(TableTest, TableDescriptionByAnySpellingFollowsSchemaChanges)
{
    auto& db = tdb->db();
    const QString spellings[] = {"QVBANK", "qvbank", "QvBank"};
    const qv::TableMeta* first = &db.meta(spellings[0]);
    EXPECT_EQ(first->name, QStringLiteral("QVBANK"));
    EXPECT_EQ(first->columns.size(), size_t(3));
    EXPECT_EQ(first->primaryKey, QStringList({"B3COMP", "B3BANK"}));
    for (const QString& s : spellings)
        EXPECT_EQ(&db.meta(s), first) << s.toStdString();
    EXPECT_THROW(db.meta(QStringLiteral("QVNONE")), qv::DbError);
    EXPECT_THROW(db.meta(QStringLiteral("qvnone")), qv::DbError);

    int added = 0;
    for (const QString& asker : {spellings[0], spellings[1], spellings[2]}) {
        ++added;
        db.exec(QStringLiteral("ALTER TABLE QVBANK ADD B3EXTRA%1 INTEGER").arg(added));
        db.commit();
        db.forgetMeta();
        const qv::TableMeta& m = db.meta(asker);
        EXPECT_EQ(m.columns.size(), size_t(3 + added)) << asker.toStdString();
        EXPECT_EQ(m.find(QStringLiteral("B3EXTRA%1").arg(added)), 2 + added) << asker.toStdString();
        for (const QString& s : spellings)
            EXPECT_EQ(&db.meta(s), &m) << s.toStdString();
    }
}

} // namespace

// A cursor reads its rows from the driver's column buffers; each value must be the one the
// query's own value() gives (a CHAR without its trailing blanks, a null as no value), of the same
// type, for every kind of column and for texts short and long, blank, empty and outside ASCII.
TEST_F(TableTest, RowsReadFromTheDriversBuffersHoldWhatTheQueryGives)
{
    auto& db = tdb->db();
    db.exec("CREATE TABLE QVKINDS (K1ID INTEGER NOT NULL, K1CODE CHAR(10), K1TEXT VARCHAR(40), K1AMT NUMERIC(15,2), "
            "K1WHOLE INTEGER, K1BIG BIGINT, K1SMALL SMALLINT, K1RATE DOUBLE PRECISION, K1DATE DATE, "
            "CONSTRAINT PK_QVKINDS PRIMARY KEY (K1ID))");
    db.commit();
    struct Case {
        QVariant code, text, amt, whole, big, small, rate, date;
    };
    const std::vector<Case> cases = {
        {"Y", "CBZ Bank", 1234.56, 22, qlonglong(9000000000LL), 7, 0.125, QDate(2025, 3, 31)},
        {"  lead", "trailing   ", -0.01, -5, qlonglong(-1), -2, -1e10, QDate(1999, 12, 1)},
        {"", "", 0.0, 0, qlonglong(0), 0, 0.0, QDate(2000, 1, 1)},           // a blank CHAR, an empty VARCHAR
        {QString::fromUtf8("Müller"), QString::fromUtf8("Ñandú Zvakanaka and a long tail"), 99999999.99, 2147483647,
         qlonglong(1), 32767, 3.0, QDate(2030, 2, 28)},
        {"1234567890", "exactly sixteen!", 0.5, 1, qlonglong(2), 3, 4.0, QDate(2025, 1, 1)},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},   // nulls
    };
    for (int i = 0; i < int(cases.size()); ++i) {
        const Case& c = cases[size_t(i)];
        db.exec("INSERT INTO QVKINDS VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {i + 1, c.code, c.text, c.amt, c.whole, c.big, c.small, c.rate, c.date});
    }
    db.commit();
    const QStringList columns = {"K1ID", "K1CODE", "K1TEXT", "K1AMT", "K1WHOLE", "K1BIG", "K1SMALL", "K1RATE", "K1DATE"};
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    ASSERT_TRUE(q.exec("SELECT " + columns.join(", ") + " FROM QVKINDS ORDER BY K1ID"));
    qv::Table t(db, "qvkindstbl", "QVKINDS");
    t.setIndexFieldNames("K1ID");
    t.open();
    int rows = 0;
    for (t.first(); !t.eof(); t.next(), ++rows) {
        ASSERT_TRUE(q.next());
        for (int k = 0; k < columns.size(); ++k) {
            QVariant want = q.value(k);
            if (want.isNull()) want = QVariant();
            else if (k == 1) {   // CHAR: the cursor cuts the padding
                QString s = want.toString();
                while (s.endsWith(' ')) s.chop(1);
                want = s;
            }
            const QVariant got = t.field(columns[k]).value();
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(rows + 1).arg(columns[k]).toStdString());
            EXPECT_EQ(got.metaType(), want.metaType());
            EXPECT_EQ(got, want);
            EXPECT_EQ(got.isNull(), want.isNull());
        }
        // The accessors read the value as held.
        const Case& c = cases[size_t(rows)];
        EXPECT_EQ(t.field("k1code").asString(), c.code.toString());
        EXPECT_EQ(t.field("k1code").isNull(), c.code.isNull());
        EXPECT_EQ(t.field("k1amt").asFloat(), c.amt.toDouble());
        EXPECT_EQ(t.field("k1whole").asInteger(), c.whole.toInt());
        EXPECT_EQ(t.field("k1big").asLargeInt(), c.big.toLongLong());
        EXPECT_EQ(t.field("k1small").asFloat(), c.small.toDouble());
        EXPECT_EQ(t.field("k1rate").asFloat(), c.rate.toDouble());
        EXPECT_EQ(t.field("k1date").asDate(), c.date.toDate());
        EXPECT_EQ(t.field("k1text").asString(), c.text.toString());
    }
    EXPECT_EQ(rows, int(cases.size()));
    EXPECT_FALSE(q.next());
    // An edit that sets values equal to those read writes nothing; one that changes an amount writes
    // that column alone.
    auto* fb = qobject_cast<qv::FbDriver*>(db.sql().driver());
    ASSERT_NE(fb, nullptr);
    QStringList writes;
    fb->setExecuteHook([&writes](const QByteArray& text, bool query) {
        if (!text.trimmed().toUpper().startsWith("SELECT")) writes << QString::fromLatin1(text);
        qv::Database::statementRun(text, query);
    });
    ASSERT_TRUE(t.locate("K1ID", {1}));
    t.edit();
    t.field("k1amt").set(1234.56);
    t.field("k1rate").set(0.125);
    t.field("k1whole").set(qint64(22));
    t.field("k1code").set("Y");
    t.field("k1text").set("CBZ Bank");
    t.post();
    EXPECT_EQ(writes, QStringList{});
    t.edit();
    t.field("k1amt").set(1234.57);
    t.field("k1text").set("CBZ Bank");
    t.post();
    EXPECT_EQ(writes, QStringList{"UPDATE QVKINDS SET K1AMT = ? WHERE K1ID = ?"});
    fb->setExecuteHook(&qv::Database::statementRun);
    EXPECT_EQ(t.field("k1amt").asFloat(), 1234.57);
}
