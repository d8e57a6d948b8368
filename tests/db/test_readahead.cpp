// The read-ahead of detail cursors on a real Firebird database: while the master walks one
// company, a detail hands each master row the rows one read of the whole company gave, exactly as
// its own SELECT would have; any write that could have changed them makes it read afresh.
#include "db/rowcolumns.h"
#include "db/table.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <functional>
#include <optional>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class ReadAheadTest : public ::testing::Test {
public:
    void SetUp() override
    {
        tdb = std::make_unique<qvtest::TempDatabase>();
        auto& db = tdb->db();
        db.exec("CREATE TABLE QVMAST (M1COMP CHAR(3) NOT NULL, M1NUMBER CHAR(5) NOT NULL, M1IDNO CHAR(10), "
                "CONSTRAINT PK_QVMAST PRIMARY KEY (M1COMP, M1NUMBER))");
        db.exec("CREATE TABLE QVTR (T1COMP CHAR(3) NOT NULL, T1NUMBER CHAR(5) NOT NULL, T1SEQ INTEGER NOT NULL, "
                "T1AMOUNT DOUBLE PRECISION, T1NOTE VARCHAR(10), T1DATE DATE, "
                "CONSTRAINT PK_QVTR PRIMARY KEY (T1COMP, T1NUMBER, T1SEQ))");
        db.commit();
        // The walk goes by ID number, so the employee numbers do not come in order; some have no
        // rows, some several, and the other company has rows under the same numbers.
        const char* ids[] = {"I09", "I03", "I07", "I01", "I05", "I02", "I08", "I04", "I06", "I10"};
        for (int i = 0; i < 10; ++i) {
            db.exec("INSERT INTO QVMAST VALUES ('ABC', ?, ?)", {number(i), ids[i]});
            db.exec("INSERT INTO QVMAST VALUES ('XYZ', ?, ?)", {number(i), ids[i]});
        }
        for (int i = 0; i < 10; ++i) {
            if (i % 3 == 1) continue;  // no rows
            for (int s = 1; s <= 1 + i % 4; ++s)
                db.exec("INSERT INTO QVTR VALUES ('ABC', ?, ?, ?, ?, ?)",
                        {number(i), s * 10 - i, 100.0 * i + s, s == 2 ? QVariant("pad  ") : QVariant(), QDate(2025, 1 + i % 12, s)});
            db.exec("INSERT INTO QVTR VALUES ('XYZ', ?, 1, -1, 'other', NULL)", {number(i)});
        }
        // A row whose number has no master row.
        db.exec("INSERT INTO QVTR VALUES ('ABC', '   99', 1, 5, NULL, NULL)");
        db.commit();
    }

    static QString number(int i) { return QStringLiteral("%1").arg(i + 1, 5); }

    struct Walk {
        std::unique_ptr<qv::Table> master;
        std::unique_ptr<qv::Table> detail;
    };
    Walk makeWalk(bool readAhead, const QString& comp = QStringLiteral("ABC"))
    {
        auto& db = tdb->db();
        db.setReadAhead(readAhead);
        Walk w;
        w.master = std::make_unique<qv::Table>(db, "qvmastertbl", "QVMAST");
        w.master->setIndexFieldNames("M1COMP;M1IDNO");
        w.master->setRange({comp}, {comp});
        w.detail = std::make_unique<qv::Table>(db, "qvtrtbl", "QVTR");
        w.detail->setIndexFieldNames("T1COMP;T1NUMBER;T1SEQ");
        w.detail->setMasterSource(w.master.get(), "M1COMP;M1NUMBER");
        w.master->open();
        w.detail->open();
        return w;
    }

    // What the detail shows for the master's row: its rows, how it stands and how it moves.
    static QString shown(qv::Table& d)
    {
        QString s = QStringLiteral("bof=%1 eof=%2 empty=%3 state=%4 recno=%5 |").arg(d.bof()).arg(d.eof()).arg(d.isEmpty()).arg(int(d.state())).arg(d.recNo());
        for (d.first(); !d.eof(); d.next())
            s += QStringLiteral(" %1/%2/%3/%4/[%5]/%6").arg(d.field("t1comp").asString(), d.field("t1number").asString()).arg(d.field("t1seq").asInteger()).arg(d.field("t1amount").asFloat()).arg(d.field("t1note").asString(), d.field("t1date").asString());
        s += QStringLiteral(" | count=%1 eof=%2").arg(d.recordCount()).arg(d.eof());
        d.last();
        s += QStringLiteral(" last=%1").arg(d.recNo());
        d.first();
        return s;
    }

    // The rows of the key as a plain SELECT reads them now, in the form shown() gives them.
    QString truth(const QString& comp, const QString& num)
    {
        QSqlQuery q = tdb->db().exec("SELECT T1COMP, T1NUMBER, T1SEQ, T1AMOUNT, T1NOTE, T1DATE FROM QVTR WHERE T1COMP = ? AND T1NUMBER = ? ORDER BY T1COMP, T1NUMBER, T1SEQ",
                                     {comp, num});
        QString s;
        int n = 0;
        while (q.next()) {
            const QDate d = q.value(5).toDate();
            s += QStringLiteral(" %1/%2/%3/%4/[%5]/%6").arg(q.value(0).toString().trimmed(), rtrim(q.value(1).toString())).arg(q.value(2).toInt()).arg(q.value(3).toDouble()).arg(q.value(4).toString(), d.isValid() ? d.toString("dd/MM/yyyy") : QString());
            ++n;
        }
        return s + QStringLiteral(" | count=%1").arg(n);
    }
    static QString rtrim(QString s)
    {
        while (s.endsWith(' ')) s.chop(1);
        return s;
    }
    static QString rowsOf(const QString& shownText)
    {
        const int a = shownText.indexOf('|');
        const int b = shownText.indexOf(" eof=", shownText.indexOf("count="));
        return shownText.mid(a + 1, b - a - 1);
    }

    std::vector<QString> walkAll(Walk& w, int* notices = nullptr)
    {
        int calls = 0;
        const int id = w.detail->addListener([&calls] { ++calls; });
        std::vector<QString> out;
        for (w.master->first(); !w.master->eof(); w.master->next()) {
            out.push_back(w.master->field("m1number").asString() + ": " + shown(*w.detail));
        }
        w.detail->removeListener(id);
        if (notices) *notices = calls;
        return out;
    }

    std::unique_ptr<qvtest::TempDatabase> tdb;
};

TEST_F(ReadAheadTest, GivesTheRowsOfPerRowSelectsWithFiltersAndRanges)
{
    struct Case {
        const char* name;
        std::function<void(qv::Table&)> setUp;
    };
    const Case cases[] = {
        {"plain", [](qv::Table&) {}},
        {"filter", [](qv::Table& d) { d.applyFilter("t1amount > 300"); }},
        {"range", [](qv::Table& d) { d.setRange({"ABC", QVariant(), 2}, {"ABC", QVariant(), 3}); }},
        {"declared fields", [](qv::Table& d) {
             d.close();
             d.setDeclaredFields({"T1DATE", "T1AMOUNT", "T1NUMBER", "T1NOTE", "T1COMP", "T1SEQ"});
             d.open();
         }},
        // Read with some of its columns (db/rowcolumns.h): every row shown asks for the others.
        {"row columns", [](qv::Table& d) { qv::setRowColumns(d, {"T1AMOUNT"}); }},
        {"row columns with a filter on one outside them", [](qv::Table& d) {
             qv::setRowColumns(d, {"t1amount", "t1date"});
             d.applyFilter("t1note = 'pad'");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> expected, got;
        int expectedNotices = 0, gotNotices = 0;
        {
            Walk w = makeWalk(false);
            c.setUp(*w.detail);
            expected = walkAll(w, &expectedNotices);
            EXPECT_EQ(w.detail->readAheadReads(), 0);
        }
        {
            Walk w = makeWalk(true);
            c.setUp(*w.detail);
            got = walkAll(w, &gotNotices);
            EXPECT_EQ(w.detail->readAheadReads(), 1);
            EXPECT_EQ(w.detail->readAheadServed(), 8);  // every master row after the first two
        }
        ASSERT_EQ(expected.size(), 10u);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(gotNotices, expectedNotices);
    }
}

// A detail read ahead with some of its columns, edited along the walk: a row asked only for those
// columns reads nothing more, a row that sets a column outside them reads its others first (one
// keyed read), and what the edits post is what a plain cursor's would have.
TEST_F(ReadAheadTest, RowsReadWithSomeColumnsPostWhatTheyChanged)
{
    const auto dump = [](qv::Database& db) {
        QStringList rows;
        QSqlQuery q = db.exec("SELECT T1COMP, T1NUMBER, T1SEQ, T1AMOUNT, T1NOTE, T1DATE FROM QVTR ORDER BY 1, 2, 3");
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 6; ++i) r << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            rows << r.join('|');
        }
        return rows;
    };
    // Each detail row's amount goes up by one; rows of an odd sequence also get a note; every
    // third master row's rows are only read.
    const auto walk = [](Walk& w, int& outside) {
        int m = 0;
        for (w.master->first(); !w.master->eof(); w.master->next(), ++m) {
            for (w.detail->first(); !w.detail->eof(); w.detail->next()) {
                const double amount = w.detail->field("t1amount").asFloat();
                if (m % 3 == 2) continue;
                const int seq = w.detail->field("t1seq").asInteger();
                w.detail->edit();
                w.detail->field("t1amount").setFloat(amount + 1);
                if (seq % 2) {
                    w.detail->field("t1note").setString(QStringLiteral("n%1").arg(seq));
                    ++outside;
                }
                w.detail->post();
            }
        }
    };
    std::optional<QStringList> expected;
    for (const bool narrow : {false, true}) {
        SCOPED_TRACE(narrow ? "row columns" : "plain");
        if (narrow) SetUp();   // the same rows afresh
        auto& db = tdb->db();
        const QStringList before = dump(db);
        Walk w = makeWalk(true);
        if (narrow) {
            qv::setRowColumns(*w.detail, {"T1AMOUNT"});
            w.detail->refresh();   // the first master row's rows too
        }
        int outside = 0;
        walk(w, outside);
        EXPECT_GT(w.detail->readAheadServed(), 0);
        EXPECT_EQ(qv::lateColumnReads(*w.detail), narrow ? outside : 0);
        EXPECT_GT(outside, 0);
        db.commit();
        const QStringList after = dump(db);
        EXPECT_NE(after, before);
        if (expected) {
            EXPECT_EQ(after, *expected);
        }
        expected = after;
    }
}

TEST_F(ReadAheadTest, AWalkBackReadsAfreshAndAnotherCompanyGetsItsOwnRead)
{
    Walk w = makeWalk(true);
    std::vector<QString> forward = walkAll(w);
    // Backward over the same rows: each key was handed out already, so it is read singly.
    std::vector<QString> backward;
    w.master->last();
    while (true) {
        backward.insert(backward.begin(), w.master->field("m1number").asString() + ": " + shown(*w.detail));
        if (w.master->recNo() == 1) break;
        w.master->prior();
    }
    EXPECT_EQ(backward, forward);
    // The other company: its rows, never the first company's.
    w.master->setRange({"XYZ"}, {"XYZ"});
    for (w.master->first(); !w.master->eof(); w.master->next()) {
        const QString num = w.master->field("m1number").asString();
        EXPECT_EQ(rowsOf(shown(*w.detail)), truth("XYZ", num)) << num.toStdString();
    }
    EXPECT_EQ(w.detail->readAheadReads(), 2);
}

// Each case changes rows of keys the walk has not reached yet (and one it has), in the middle of
// the walk; every master row after it must show the rows as they are now.
TEST_F(ReadAheadTest, AnyWriteOnTheTableIsSeenByTheRestOfTheWalk)
{
    struct Case {
        const char* name;
        std::function<void(ReadAheadTest&, Walk&)> write;
    };
    const Case cases[] = {
        {"update through the cursor moves a row to a later key",
         [](ReadAheadTest&, Walk& w) {
             ASSERT_FALSE(w.detail->isEmpty());
             w.detail->edit();
             w.detail->field("t1number").setString("    7");
             w.detail->field("t1seq").setInteger(77);
             w.detail->post();
             EXPECT_TRUE(w.detail->hasReadAhead());  // only the keys written are read afresh
         }},
        {"delete through the cursor",
         [](ReadAheadTest&, Walk& w) {
             ASSERT_FALSE(w.detail->isEmpty());
             w.detail->remove();
             EXPECT_TRUE(w.detail->hasReadAhead());
         }},
        {"insert through another cursor",
         [](ReadAheadTest& t, Walk&) {
             qv::Table other(t.tdb->db(), "other", "QVTR");
             other.open();
             other.append();
             other.field("t1comp").setString("ABC");
             other.field("t1number").setString("    7");
             other.field("t1seq").setInteger(55);
             other.field("t1amount").setFloat(1.5);
             other.post();
         }},
        {"direct update",
         [](ReadAheadTest& t, Walk&) { t.tdb->db().exec("update qvtr set t1amount = t1amount + 1000 where t1comp = ?", {"ABC"}); }},
        {"direct delete",
         [](ReadAheadTest& t, Walk&) { t.tdb->db().exec("delete from QVTR where T1NUMBER = ?", {"    3"}); }},
        {"direct insert",
         [](ReadAheadTest& t, Walk&) { t.tdb->db().exec("insert into \"QVTR\" (t1comp, t1number, t1seq, t1amount) values ('ABC', '    1', 4, 42)"); }},
        {"prepared update",
         [](ReadAheadTest& t, Walk&) {
             QSqlQuery& q = t.tdb->db().prepared("UPDATE QVTR SET T1NOTE = ? WHERE T1COMP = ?");
             q.bindValue(0, "prepared");
             q.bindValue(1, "ABC");
             ASSERT_TRUE(q.exec());
             q.finish();
         }},
        {"statement on the connection itself",
         [](ReadAheadTest& t, Walk&) {
             QSqlQuery q(t.tdb->db().sql());
             ASSERT_TRUE(q.exec("/* note */ UPDATE OR INSERT INTO QVTR (T1COMP, T1NUMBER, T1SEQ, T1AMOUNT) VALUES ('ABC', '   10', 1, 7) MATCHING (T1COMP, T1NUMBER, T1SEQ)"));
         }},
        {"a block the text does not tell",
         [](ReadAheadTest& t, Walk&) {
             t.tdb->db().exec("EXECUTE BLOCK AS BEGIN UPDATE QVTR SET T1AMOUNT = 0 WHERE T1COMP = 'ABC'; END");
         }},
        {"a commit of another connection",
         [](ReadAheadTest& t, Walk&) {
             qv::Database other(qvtest::uniqueConnectionName("other"));
             other.setDatabaseName(t.tdb->fileName());
             other.open();
             other.exec("DELETE FROM QVTR WHERE T1COMP = 'ABC' AND T1NUMBER = '    3'");
             other.commit();
         }},
    };
    // By ID the keys come out of order (the read is read whole); by number in order, the read
    // still open on the rows ahead of the write.
    for (const char* order : {"M1COMP;M1IDNO", "M1COMP;M1NUMBER"})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(order);
        Walk w = makeWalk(true);
        w.master->setIndexFieldNames(order);
        int at = 0;
        bool written = false;
        for (w.master->first(); !w.master->eof(); w.master->next(), ++at) {
            const QString num = w.master->field("m1number").asString();
            const QString now = shown(*w.detail);
            EXPECT_EQ(rowsOf(now), truth("ABC", num)) << "at " << num.toStdString();
            if (at == 5) {
                ASSERT_TRUE(w.detail->hasReadAhead());
                c.write(*this, w);
                written = true;
            }
        }
        EXPECT_TRUE(written);
        tdb->db().rollback();
    }
}

// A walk in the order of the detail's key reads the read-ahead only as far as it has come and lets
// the rows of the keys it passes go: a key passed and asked for afterwards is read singly, with the
// rows its own SELECT gives.
TEST_F(ReadAheadTest, AWalkInKeyOrderLetsThePassedKeysGo)
{
    Walk w = makeWalk(true);
    w.master->setIndexFieldNames("M1COMP;M1NUMBER");
    // Numbers 3 and 6 (with rows) passed, asked for at the end.
    const int asked[] = {0, 1, 3, 4, 6, 7, 8, 9, 2, 5};
    for (int i : asked) {
        ASSERT_TRUE(w.master->locate("m1comp;m1number", {"ABC", number(i)}));
        EXPECT_EQ(rowsOf(shown(*w.detail)), truth("ABC", number(i))) << i;
    }
    EXPECT_EQ(w.detail->readAheadReads(), 1);
    EXPECT_EQ(w.detail->readAheadServed(), 7);   // the first number read before the read-ahead
}

// A walk in key order that writes through the cursor as it goes: each key written ahead (a row
// moved on to a later number, a row added under one) shows as it is now when the walk reaches it,
// and every key passed, asked for again, shows as it is now too.
TEST_F(ReadAheadTest, AWalkInKeyOrderWritingAheadSeesItsWritesThereAndBehind)
{
    Walk w = makeWalk(true);
    w.master->setIndexFieldNames("M1COMP;M1NUMBER");
    int at = 0;
    for (w.master->first(); !w.master->eof(); w.master->next(), ++at) {
        const QString num = w.master->field("m1number").asString();
        EXPECT_EQ(rowsOf(shown(*w.detail)), truth("ABC", num)) << "at " << num.toStdString();
        if (at >= 3 && at + 2 < 10 && !w.detail->isEmpty()) {
            w.detail->edit();
            w.detail->field("t1number").setString(number(at + 2));
            w.detail->field("t1seq").setInteger(70 + at);
            w.detail->post();
        } else if (at >= 3 && at + 1 < 10) {
            w.detail->append();
            w.detail->field("t1comp").setString("ABC");
            w.detail->field("t1number").setString(number(at + 1));
            w.detail->field("t1seq").setInteger(90 + at);
            w.detail->field("t1amount").setFloat(at);
            w.detail->post();
        }
        if (at >= 1) {
            EXPECT_TRUE(w.detail->hasReadAhead()) << "at " << num.toStdString();   // from the second master row
        }
    }
    for (int i = 9; i >= 0; --i) {
        ASSERT_TRUE(w.master->locate("m1comp;m1number", {"ABC", number(i)}));
        EXPECT_EQ(rowsOf(shown(*w.detail)), truth("ABC", number(i))) << "back at " << i;
    }
    tdb->db().rollback();
}

TEST_F(ReadAheadTest, AnotherConnectionsCommitAfterTheReadIsSeen)
{
    qv::Database other(qvtest::uniqueConnectionName("other"));
    other.setDatabaseName(tdb->fileName());
    other.open();
    Walk w = makeWalk(true);
    int at = 0;
    for (w.master->first(); !w.master->eof(); w.master->next(), ++at) {
        const QString num = w.master->field("m1number").asString();
        EXPECT_EQ(rowsOf(shown(*w.detail)), truth("ABC", num)) << num.toStdString();
        if (at == 1) {
            ASSERT_FALSE(w.detail->hasReadAhead());
            other.exec("DELETE FROM QVTR WHERE T1COMP = 'ABC' AND T1NUMBER = '    3'");
        }
        if (at == 4) {
            // Read after the other connection's delete, before its commit.
            ASSERT_TRUE(w.detail->hasReadAhead());
            other.commit();
            EXPECT_FALSE(w.detail->hasReadAhead());
        }
    }
    EXPECT_EQ(truth("ABC", "    3"), " | count=0");
}

TEST_F(ReadAheadTest, RollbackFilterAndRangeChangesReadAfresh)
{
    struct Case {
        const char* name;
        std::function<void(ReadAheadTest&, Walk&)> change;
        const char* filter;
    };
    const Case cases[] = {
        {"filter", [](ReadAheadTest&, Walk& w) { w.detail->applyFilter("t1seq < 20"); }, "t1seq < 20"},
        {"filter off", [](ReadAheadTest&, Walk& w) {
             w.detail->setFiltered(false);
         }, nullptr},
        {"range", [](ReadAheadTest&, Walk& w) { w.detail->setRange({"ABC", QVariant(), 0}, {"ABC", QVariant(), 9}); }, nullptr},
        {"refresh", [](ReadAheadTest&, Walk& w) { w.detail->refresh(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walk w = makeWalk(true);
        if (QString(c.name) == "filter off") w.detail->applyFilter("t1amount > 500");
        std::vector<QString> got;
        int at = 0;
        for (w.master->first(); !w.master->eof(); w.master->next(), ++at) {
            if (at == 4) {
                ASSERT_TRUE(w.detail->hasReadAhead());
                c.change(*this, w);
                EXPECT_FALSE(w.detail->hasReadAhead());
                // Rows the read-ahead held before the change, written now, must not come back.
                tdb->db().exec("UPDATE QVTR SET T1AMOUNT = T1AMOUNT + 1 WHERE T1COMP = 'ABC'");
            }
            got.push_back(rowsOf(shown(*w.detail)));
        }
        // The same walk without the read-ahead, with the same change at the same place.
        tdb->db().rollback();
        Walk ref = makeWalk(false);
        if (QString(c.name) == "filter off") ref.detail->applyFilter("t1amount > 500");
        at = 0;
        size_t k = 0;
        for (ref.master->first(); !ref.master->eof(); ref.master->next(), ++at, ++k) {
            if (at == 4) {
                c.change(*this, ref);
                tdb->db().exec("UPDATE QVTR SET T1AMOUNT = T1AMOUNT + 1 WHERE T1COMP = 'ABC'");
            }
            ASSERT_LT(k, got.size());
            EXPECT_EQ(got[k], rowsOf(shown(*ref.detail))) << "row " << k;
        }
        EXPECT_EQ(k, got.size());
        tdb->db().rollback();
    }

    // A rollback in the middle of the walk: the tables close; walked again, the rows are the
    // stored ones, not those the first read-ahead held.
    Walk w = makeWalk(true);
    w.master->first();
    for (int i = 0; i < 5; ++i) {
        w.master->next();
        w.detail->isEmpty();
    }
    ASSERT_TRUE(w.detail->hasReadAhead());
    ASSERT_FALSE(w.detail->isEmpty());
    w.detail->edit();   // a write through the cursor keeps the read-ahead; the rollback undoes it
    w.detail->field("t1number").setString("    7");
    w.detail->post();
    ASSERT_TRUE(w.detail->hasReadAhead());
    tdb->db().rollback();
    EXPECT_FALSE(w.detail->hasReadAhead());
    EXPECT_FALSE(w.detail->isActive());
    tdb->db().exec("UPDATE QVTR SET T1NOTE = 'after' WHERE T1COMP = 'ABC'");
    w.master->open();
    w.detail->open();
    for (w.master->first(); !w.master->eof(); w.master->next()) {
        const QString num = w.master->field("m1number").asString();
        EXPECT_EQ(rowsOf(shown(*w.detail)), truth("ABC", num)) << num.toStdString();
    }
    EXPECT_GE(w.detail->readAheadReads(), 2);
}

TEST_F(ReadAheadTest, CachedUpdatesWrittenInTheRunAreReadBack)
{
    Walk w = makeWalk(true);
    w.detail->setCachedUpdates(true);
    tdb->db().beginRun();
    int at = 0;
    for (w.master->first(); !w.master->eof(); w.master->next(), ++at) {
        const QString num = w.master->field("m1number").asString();
        EXPECT_EQ(rowsOf(shown(*w.detail)), truth("ABC", num)) << num.toStdString();
        if (at == 5) {
            // A cached change moves a row to a later key; the run's commit writes it.
            ASSERT_FALSE(w.detail->isEmpty());
            ASSERT_TRUE(w.detail->hasReadAhead());
            w.detail->edit();
            w.detail->field("t1number").setString("    7");
            w.detail->field("t1seq").setInteger(99);
            w.detail->post();
            // The run's commit writes the kept change through the cursor and keeps the tables open.
            tdb->db().commitRetaining();
            EXPECT_FALSE(w.detail->updatesPending());
            EXPECT_TRUE(w.detail->hasReadAhead());
        }
    }
    tdb->db().endRun(false);
}

TEST_F(ReadAheadTest, WritesAtEveryRowStopTheReadAheadFromPaying)
{
    // Thirty more employees; a direct write to the detail table at every master row.
    auto& db = tdb->db();
    for (int i = 10; i < 40; ++i) {
        db.exec("INSERT INTO QVMAST VALUES ('ABC', ?, ?)", {number(i), QStringLiteral("J%1").arg(i)});
        db.exec("INSERT INTO QVTR VALUES ('ABC', ?, 1, ?, NULL, NULL)", {number(i), double(i)});
    }
    db.commit();
    Walk w = makeWalk(true);
    for (w.master->first(); !w.master->eof(); w.master->next()) {
        const QString num = w.master->field("m1number").asString();
        EXPECT_EQ(rowsOf(shown(*w.detail)), truth("ABC", num)) << num.toStdString();
        db.exec("UPDATE QVTR SET T1AMOUNT = T1AMOUNT + 1 WHERE T1COMP = 'ABC' AND T1NUMBER = ?", {num});
    }
    // The first read, then one after 8 rows read singly, then after 16: never one per row.
    EXPECT_LE(w.detail->readAheadReads(), 3);
}

TEST_F(ReadAheadTest, AWalkKeyThatComparesLooselyIsReadSingly)
{
    auto& db = tdb->db();
    db.exec("CREATE TABLE QVCI (C1COMP CHAR(3) NOT NULL, C1NUMBER VARCHAR(5) CHARACTER SET UTF8 NOT NULL COLLATE UNICODE_CI, "
            "C1SEQ INTEGER NOT NULL, CONSTRAINT PK_QVCI PRIMARY KEY (C1COMP, C1NUMBER, C1SEQ))");
    db.commit();
    for (int i = 0; i < 10; ++i) db.exec("INSERT INTO QVCI VALUES ('ABC', ?, 1)", {number(i)});
    db.exec("INSERT INTO QVMAST VALUES ('ABC', 'ab', 'I99')");
    db.exec("INSERT INTO QVCI VALUES ('ABC', 'AB', 1)");   // equal to 'ab' under the collation
    db.commit();
    db.setReadAhead(true);
    qv::Table master(db, "qvmastertbl", "QVMAST");
    master.setIndexFieldNames("M1COMP;M1IDNO");
    qv::Table detail(db, "qvcitbl", "QVCI");
    detail.setIndexFieldNames("C1COMP;C1NUMBER;C1SEQ");
    detail.setMasterSource(&master, "M1COMP;M1NUMBER");
    master.setRange({"ABC"}, {"ABC"});
    master.open();
    detail.open();
    int rows = 0;
    for (master.first(); !master.eof(); master.next()) rows += detail.recordCount();
    EXPECT_EQ(rows, 11);
    EXPECT_EQ(detail.readAheadReads(), 0);
}

TEST_F(ReadAheadTest, OffOutsideTheRunAndWhenNotAsked)
{
    auto& db = tdb->db();
    db.beginRun();
    db.setReadAhead(true);
    db.beginRun();  // an inner run joins
    db.endRun(true);
    EXPECT_TRUE(db.readAhead());
    db.endRun(true);
    EXPECT_FALSE(db.readAhead());

    Walk w = makeWalk(false);
    walkAll(w);
    EXPECT_EQ(w.detail->readAheadReads(), 0);
    EXPECT_EQ(qv::Table::readAheadsAlive(), 0);
}

TEST(ReadAheadClassify, StatementsByTheTableTheyWrite)
{
    struct Case {
        const char* text;
        bool query;
        const char* table;
    };
    const Case cases[] = {
        {"select a from qvearn", true, ""},
        {"  WITH x AS (SELECT 1 FROM RDB$DATABASE) SELECT * FROM x", true, ""},
        {"select a from qvearn", false, "*"},
        {"update qvearn set e2amt = 0", false, "QVEARN"},
        {"UPDATE OR INSERT INTO qvless (a) VALUES (1)", false, "QVLESS"},
        {"update\n\t\"QVMoney\" set a = 1", false, "QVMoney"},
        {"-- why\ninsert into QVTR values (1)", false, "QVTR"},
        {"/* a */ delete from qvtr where 1 = 1", false, "QVTR"},
        {"delete qvtr", false, "*"},
        {"merge into qvdates d using qvmaster m on 1 = 1 when matched then delete", false, "QVDATES"},
        {"execute procedure p", false, "*"},
        {"EXECUTE BLOCK AS BEGIN END", false, "*"},
        {"commit", false, "*"},
        {"", false, "*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::Database::writtenTable(QByteArray(c.text), c.query), QString::fromLatin1(c.table)) << c.text;
}

// The answer follows the text, not the buffer it is held in: a text changed in place, a buffer
// lent to several texts in turn (fromRawData) and one text asked as a query and as not.
TEST(ReadAheadClassify, AnswersFollowTheTextWhereverItIsHeld)
{
    QByteArray kept("update qvearn set a = 1");
    EXPECT_EQ(qv::Database::writtenTable(kept, false), QStringLiteral("QVEARN"));
    kept.replace(7, 6, "qvless");   // same length: the owner may write over its own buffer
    EXPECT_EQ(qv::Database::writtenTable(kept, false), QStringLiteral("QVLESS"));
    kept.replace(7, 6, "qvloan");
    EXPECT_EQ(qv::Database::writtenTable(kept, false), QStringLiteral("QVLOAN"));

    char lent[] = "delete from qvtr1 where 1 = 1";
    const char* const texts[] = {"delete from qvtr1 where 1 = 1", "delete from qvtr2 where 1 = 1", "select a from qvtr3 where 1=1"};
    const char* const tables[] = {"QVTR1", "QVTR2", "*"};
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 3; ++i) {
            std::memcpy(lent, texts[i], sizeof lent);
            EXPECT_EQ(qv::Database::writtenTable(QByteArray::fromRawData(lent, int(sizeof lent) - 1), false),
                      QString::fromLatin1(tables[i]))
                << texts[i];
        }

    const QByteArray select("select a from qvearn");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(qv::Database::writtenTable(select, true), QString());
        EXPECT_EQ(qv::Database::writtenTable(select, false), QStringLiteral("*"));
    }
}

} // namespace
