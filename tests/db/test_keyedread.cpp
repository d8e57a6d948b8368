// Reads of one employee's rows on a real Firebird database: while a run reads ahead, one read of the
// whole company answers every employee's request with exactly the rows, order and values of the
// SELECT for that employee; any write that could have changed them is seen.
#include "db/keyedread.h"

#include "db/database.h"
#include "db/fbdriver.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

const qv::KeyedSelect kOrdered{"T1SEQ, T1YEAR, T1AMOUNT, T1NOTE", "QVTR", "T1COMP", "T1NUMBER", "T1YEAR = ? and T1SEQ <= ?", "T1SEQ"};
const qv::KeyedSelect kStored{"T1SEQ, T1AMOUNT", "QVTR", "T1COMP", "T1NUMBER", "", ""};
const qv::KeyedSelect kNumbers{"T1NUMBER", "QVTR", "T1COMP", "T1NUMBER", "", ""};
// The plain SELECTs of one number that they stand for.
const char* const kOrderedSql = "SELECT T1SEQ, T1YEAR, T1AMOUNT, T1NOTE FROM QVTR WHERE T1COMP = ? AND T1NUMBER = ? AND T1YEAR = ? AND T1SEQ <= ? "
                                "ORDER BY T1SEQ";
const char* const kStoredSql = "SELECT T1SEQ, T1AMOUNT FROM QVTR WHERE T1COMP = ? AND T1NUMBER = ?";

class KeyedReadTest : public ::testing::Test {
public:
    void SetUp() override
    {
        tdb = std::make_unique<qvtest::TempDatabase>();
        auto& db = tdb->db();
        db.exec("CREATE TABLE QVTR (T1COMP CHAR(3) NOT NULL, T1NUMBER CHAR(5) NOT NULL, T1SEQ INTEGER NOT NULL, T1YEAR INTEGER, "
                "T1AMOUNT DOUBLE PRECISION, T1NOTE VARCHAR(10), CONSTRAINT PK_QVTR PRIMARY KEY (T1COMP, T1NUMBER, T1SEQ))");
        db.exec("CREATE TABLE QVOTHER (O1NUMBER CHAR(5))");
        db.commit();
        // Rows stored out of key order, amounts whose sum depends on the order they are added in,
        // numbers without rows and the other company's rows under the same numbers.
        for (int i = 0; i < 12; ++i) {
            if (i % 4 == 1) continue;
            const int seqs[] = {3, 1, 4, 2};
            for (int k = 0; k < 1 + i % 4; ++k) {
                // Stored 1e16, 1, -1e16, 1: added in that order 1, in the order of the key 2.
                const double amount = k % 2 ? 1.0 : (k == 0 ? 1e16 : -1e16) + 0.1 * i;
                db.exec("INSERT INTO QVTR VALUES ('ABC', ?, ?, ?, ?, ?)",
                        {number(i), seqs[k], 2024 + k % 2, amount, k == 1 ? QVariant("pad  ") : QVariant()});
            }
            db.exec("INSERT INTO QVTR VALUES ('XYZ', ?, 1, 2024, -1, 'other')", {number(i)});
        }
        db.commit();
        // Statements run, by their text.
        if (auto* d = qobject_cast<qv::FbDriver*>(db.sql().driver()))
            d->setExecuteHook([this](const QByteArray& text, bool query) {
                ++run[QString::fromUtf8(text)];
                qv::Database::statementRun(text, query);
            });
    }
    void TearDown() override
    {
        if (auto* d = qobject_cast<qv::FbDriver*>(tdb->db().sql().driver()))
            d->setExecuteHook(&qv::Database::statementRun);
    }

    static QString number(int i) { return QStringLiteral("%1").arg(i + 1, 5); }

    template <class Rows>
    static QString text(Rows rows, int columns)
    {
        QString s;
        while (rows.next()) {
            s += QLatin1Char('|');
            for (int k = 0; k < columns; ++k)
                s += QLatin1Char(' ') + QString::fromLatin1(rows.value(k).typeName()) + QLatin1Char(':')
                     + (rows.value(k).isNull() ? QStringLiteral("<null>") : rows.value(k).toString());
        }
        return s;
    }
    static int columns(const qv::KeyedSelect& s) { return &s == &kOrdered ? 4 : 2; }
    QString keyed(const qv::KeyedSelect& s, const QVariant& comp, const QString& num, const QVariantList& binds)
    {
        return text(qv::keyedRows(tdb->db(), s, comp, num, binds), columns(s));
    }
    // What the plain SELECT of one number gives now.
    QString truth(const qv::KeyedSelect& s, const QString& num, const QVariantList& binds)
    {
        QVariantList all{"ABC", num};
        all += binds;
        return text(tdb->db().exec(&s == &kOrdered ? kOrderedSql : kStoredSql, all), columns(s));
    }
    int singleReads() const
    {
        int n = 0;
        for (auto it = run.begin(); it != run.end(); ++it)
            if (it.key().startsWith("select T1SEQ")) n += it.value();
        return n;
    }
    int wholeReads() const
    {
        int n = 0;
        for (auto it = run.begin(); it != run.end(); ++it)
            if (it.key().startsWith("select T1NUMBER")) n += it.value();
        return n;
    }

    std::unique_ptr<qvtest::TempDatabase> tdb;
    QHash<QString, int> run;
};

TEST_F(KeyedReadTest, OneReadOfTheCompanyGivesEachNumberTheRowsOfItsOwnSelect)
{
    struct Case {
        const char* name;
        const qv::KeyedSelect& select;
        QVariantList binds;
    };
    const Case cases[] = {
        {"ordered, with conditions of its own", kOrdered, {2024, 3}},
        {"no order: the order the rows are stored in", kStored, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> expected;
        for (int i = 0; i < 13; ++i)
            expected.push_back(truth(c.select, number(i), c.binds));
        run.clear();
        tdb->db().setReadAhead(true);
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(keyed(c.select, "ABC", number(i), c.binds), expected[size_t(i)]) << i;
        EXPECT_EQ(wholeReads(), 1);
        EXPECT_EQ(singleReads(), 0);
        // Asked again, a number is read afresh.
        EXPECT_EQ(keyed(c.select, "ABC", number(2), c.binds), expected[2]);
        EXPECT_EQ(singleReads(), 1);
        tdb->db().setReadAhead(false);
        run.clear();
    }
    // A read of the key column itself: whether the number has rows.
    tdb->db().setReadAhead(true);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(qv::keyedRows(tdb->db(), kNumbers, "ABC", number(i)).size(), size_t(i < 12 && i % 4 != 1 ? 1 + i % 4 : 0)) << i;
    tdb->db().setReadAhead(false);
    EXPECT_NE(truth(kStored, number(3), {}), QString());
    EXPECT_NE(truth(kOrdered, number(3), {2024, 3}), QString());
}

// The medical aid figures of a year are added up from the rows in the order they are stored: the
// same sums, to the last bit, as the engine's SUM over the employee's rows.
TEST_F(KeyedReadTest, SumsAddedUpInStoredOrderAreTheEnginesSums)
{
    tdb->db().setReadAhead(true);
    for (int i = 0; i < 12; ++i) {
        qv::KeyRows rows = qv::keyedRows(tdb->db(), kStored, "ABC", number(i));
        double sum = 0;
        while (rows.next())
            sum += rows.value(1).toDouble();
        QSqlQuery q = tdb->db().exec("select sum(t1amount) from qvtr where t1comp = 'ABC' and t1number = ?", {number(i)});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(sum, q.value(0).toDouble()) << i;
    }
}

TEST_F(KeyedReadTest, AWriteAfterTheReadIsSeenByTheRestOfTheWalk)
{
    struct Case {
        const char* name;
        std::function<void(KeyedReadTest&)> write;
        bool readsSingly;   // afterwards, for a while
    };
    const Case cases[] = {
        {"direct update", [](KeyedReadTest& t) { t.tdb->db().exec("update qvtr set t1amount = t1amount + 1000 where t1comp = 'ABC'"); }, true},
        {"direct delete", [](KeyedReadTest& t) { t.tdb->db().exec("DELETE FROM QVTR WHERE T1NUMBER = ?", {number(8)}); }, true},
        {"prepared insert",
         [](KeyedReadTest& t) {
             QSqlQuery& q = t.tdb->db().prepared("insert into \"QVTR\" (t1comp, t1number, t1seq, t1year, t1amount) values (?, ?, 9, 2024, 5)");
             q.bindValue(0, "ABC");
             q.bindValue(1, number(10));
             ASSERT_TRUE(q.exec());
             q.finish();
         },
         true},
        {"a block the text does not tell", [](KeyedReadTest& t) { t.tdb->db().exec("EXECUTE BLOCK AS BEGIN UPDATE QVTR SET T1SEQ = T1SEQ + 10; END"); },
         true},
        {"a commit of another connection",
         [](KeyedReadTest& t) {
             qv::Database other(qvtest::uniqueConnectionName("other"));
             other.setDatabaseName(t.tdb->fileName());
             other.open();
             other.exec("DELETE FROM QVTR WHERE T1COMP = 'ABC' AND T1NUMBER = ?", {number(6)});
             other.commit();
         },
         true},
        {"the end of the transaction (after a write of its own)",
         [](KeyedReadTest& t) {
             t.tdb->db().exec("update qvtr set t1amount = 7 where t1number = ?", {number(7)});
             t.tdb->db().commit();
         },
         false},
        {"a write of another table", [](KeyedReadTest& t) { t.tdb->db().exec("insert into qvother values (?)", {number(3)}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tdb->db().setReadAhead(true);
        run.clear();
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(keyed(kOrdered, "ABC", number(i), {2024, 3}), truth(kOrdered, number(i), {2024, 3})) << i;
            if (i == 4) {
                EXPECT_EQ(wholeReads(), 1);
                c.write(*this);
            }
        }
        // A write of the table by this connection: read singly for a while; a read dropped for
        // other reasons is made again at once; a write of another table keeps it.
        if (std::string(c.name) == "a write of another table")
            EXPECT_EQ(wholeReads(), 1);
        else
            EXPECT_EQ(wholeReads(), c.readsSingly ? 1 : 2);
        tdb->db().setReadAhead(false);
        tdb->db().rollback();
    }
}

// A walk that rewrites each number's own rows after reading them (as a run rewrites an employee's
// row of the period) keeps its one read of the company: the other numbers still get exactly what
// their SELECT gives, and the number written is read afresh when asked again.
TEST_F(KeyedReadTest, WritesOfOneNumbersRowsKeepTheReadForTheOthers)
{
    struct Case {
        const char* name;
        std::function<void(KeyedReadTest&, const QString&)> write;
    };
    const Case cases[] = {
        {"its rows deleted and one inserted",
         [](KeyedReadTest& t, const QString& num) {
             t.tdb->db().exec("delete from qvtr where t1comp = 'ABC' and t1number = ?", {num});
             t.tdb->db().exec("insert into qvtr (t1comp, t1number, t1seq, t1year, t1amount) values ('ABC', ?, 1, 2024, 77)", {num});
         }},
        {"its rows updated", [](KeyedReadTest& t, const QString& num) {
             t.tdb->db().exec("update qvtr set t1amount = t1amount + 5 where t1comp = 'ABC' and t1number = ?", {num});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tdb->db().setReadAhead(true);
        run.clear();
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(keyed(kOrdered, "ABC", number(i), {2024, 3}), truth(kOrdered, number(i), {2024, 3})) << i;
            const qv::KeyedWritesOf own(QStringLiteral("qvtr"), number(i));
            c.write(*this, number(i));
        }
        EXPECT_EQ(wholeReads(), 1);
        // A number written before it was asked for is not answered from the read made before.
        const QString late = number(11);
        {
            const qv::KeyedWritesOf own(QStringLiteral("QVTR"), late);
            c.write(*this, late);
        }
        EXPECT_EQ(keyed(kOrdered, "ABC", late, {2024, 3}), truth(kOrdered, late, {2024, 3}));
        // Asked again after its write, a number is read afresh and sees it.
        EXPECT_EQ(keyed(kOrdered, "ABC", number(2), {2024, 3}), truth(kOrdered, number(2), {2024, 3}));
        EXPECT_EQ(wholeReads(), 1);
        // A write outside the scope, or inside a scope of another table, drops the read.
        for (const bool otherScope : {false, true}) {
            tdb->db().setReadAhead(false);
            tdb->db().setReadAhead(true);
            EXPECT_EQ(keyed(kOrdered, "ABC", number(0), {2024, 3}), truth(kOrdered, number(0), {2024, 3}));
            {
                std::optional<qv::KeyedWritesOf> other;
                if (otherScope) other.emplace(QStringLiteral("QVOTHER"), number(0));
                tdb->db().exec("update qvtr set t1amount = t1amount + 1 where t1comp = 'ABC' and t1number = ?", {number(3)});
            }
            EXPECT_EQ(keyed(kOrdered, "ABC", number(3), {2024, 3}), truth(kOrdered, number(3), {2024, 3})) << otherScope;
        }
        tdb->db().setReadAhead(false);
        tdb->db().rollback();
    }
}

// The company's read is read only as far as the requests have come. Asked in ascending order, the
// numbers passed without a request are let go: asked for after all they are read singly. Asked out
// of order, or meeting a number whose order cannot be told for certain, it reads the rest whole.
// Whatever the order, every request gets exactly what its own SELECT gives.
TEST_F(KeyedReadTest, TheReadFollowsTheRequestsAndLetsPassedNumbersGo)
{
    struct Case {
        const char* name;
        std::vector<QString> order;   // the numbers asked for, in turn
        int singly;                   // of them read singly
        bool unordered;               // numbers that are not printable ASCII among the rows
    };
    const auto n = [](int i) { return number(i); };
    const QString tab = QStringLiteral("   \t4"), accent = QStringLiteral("   5\u00e9");
    const Case cases[] = {
        // Numbers 4 and 8 passed with rows: read singly when asked for at the end (2 and 6 have none).
        {"ascending with gaps, the gaps asked for last", {n(0), n(2), n(4), n(6), n(8), n(10), n(1), n(3), n(5), n(7)}, 2, false},
        {"descending: the rest read whole", {n(11), n(9), n(7), n(5), n(3), n(1), n(0)}, 0, false},
        {"a number that cannot be ordered among them: the rest read whole", {n(0), n(1), n(2), tab, n(3), n(4), accent, n(5), n(11)}, 0, true},
        // Numbers 3 and 4 passed with rows.
        {"back to numbers passed", {n(0), n(1), n(5), n(6), n(2), n(7), n(3)}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unordered) {
            tdb->db().exec("INSERT INTO QVTR VALUES ('ABC', ?, 1, 2024, 3, 'tab')", {tab});
            tdb->db().exec("INSERT INTO QVTR VALUES ('ABC', ?, 1, 2024, 4, 'accent')", {accent});
        }
        std::vector<QString> expected;
        for (const QString& num : c.order)
            expected.push_back(truth(kOrdered, num, {2024, 3}));
        tdb->db().setReadAhead(true);
        run.clear();
        for (size_t k = 0; k < c.order.size(); ++k)
            EXPECT_EQ(keyed(kOrdered, "ABC", c.order[k], {2024, 3}), expected[k]) << k;
        EXPECT_EQ(wholeReads(), 1);
        EXPECT_EQ(singleReads(), c.singly);
        tdb->db().setReadAhead(false);
        tdb->db().rollback();
    }
    // A write of a number the read has not come to yet, as the caller's write of that number's
    // rows: the read keeps going and the number, when its turn comes, reads what is stored now.
    tdb->db().setReadAhead(true);
    run.clear();
    for (int i = 0; i < 12; ++i) {
        if (i == 3) {
            const qv::KeyedWritesOf own(QStringLiteral("QVTR"), number(9));
            tdb->db().exec("update qvtr set t1amount = t1amount + 5 where t1comp = 'ABC' and t1number = ?", {number(9)});
            tdb->db().exec("insert into qvtr (t1comp, t1number, t1seq, t1year, t1amount) values ('ABC', ?, 0, 2024, 8)", {number(9)});
        }
        EXPECT_EQ(keyed(kOrdered, "ABC", number(i), {2024, 3}), truth(kOrdered, number(i), {2024, 3})) << i;
    }
    EXPECT_EQ(wholeReads(), 1);
    EXPECT_EQ(singleReads(), 1);
    tdb->db().setReadAhead(false);
    tdb->db().rollback();
}

TEST_F(KeyedReadTest, OtherValuesOrNoReadAheadReadSingly)
{
    // Outside a run every request is its own SELECT.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(keyed(kOrdered, "ABC", number(i), {2024, 3}), truth(kOrdered, number(i), {2024, 3}));
    EXPECT_EQ(wholeReads(), 0);
    EXPECT_EQ(singleReads(), 6);
    // Values that change from one request to the next are never served from a read made with others.
    tdb->db().setReadAhead(true);
    run.clear();
    for (int i = 0; i < 12; ++i) {
        const QVariantList binds{2024 + i % 2, 4};
        EXPECT_EQ(keyed(kOrdered, "ABC", number(i), binds), truth(kOrdered, number(i), binds)) << i;
    }
    EXPECT_LE(wholeReads(), 2);
    // Nor another company's rows from this one's read.
    tdb->db().setReadAhead(false);
    tdb->db().setReadAhead(true);
    EXPECT_EQ(keyed(kOrdered, "ABC", number(0), {2024, 3}), truth(kOrdered, number(0), {2024, 3}));
    const QString xyz = keyed(kOrdered, "XYZ", number(0), {2024, 3});
    EXPECT_TRUE(xyz.contains("other")) << xyz.toStdString();
}

// Whether the key compares exactly is asked again after a schema change: a table made again with a
// key that ignores case is never answered from a whole read (whose groups are by exact key).
TEST_F(KeyedReadTest, AKeyMadeCaseBlindBySchemaChangeIsReadSingly)
{
    static const qv::KeyedSelect kLoose{"L1SEQ", "QVLOOSE", "L1COMP", "L1NUMBER", "", "L1SEQ"};
    auto& db = tdb->db();
    const auto make = [&db](const char* keyType) {
        db.exec(QStringLiteral("CREATE TABLE QVLOOSE (L1COMP CHAR(3) NOT NULL, L1NUMBER %1, L1SEQ INTEGER NOT NULL)")
                    .arg(QLatin1String(keyType)));
        db.commit();
        db.forgetMeta();
        for (const char* n : {"ab", "AB", "cd"})
            for (int seq = 1; seq <= 2; ++seq)
                db.exec("INSERT INTO QVLOOSE VALUES ('ABC', ?, ?)", {QString::fromLatin1(n), seq});
        db.commit();
    };
    const auto plain = [&db](const QString& num) {
        QString s;
        QSqlQuery q = db.exec("SELECT L1SEQ FROM QVLOOSE WHERE L1COMP = 'ABC' AND L1NUMBER = ? ORDER BY L1SEQ", {num});
        while (q.next()) s += QLatin1Char(' ') + q.value(0).toString();
        return s;
    };
    const auto asked = [&db](const QString& num) {
        QString s;
        qv::KeyRows rows = qv::keyedRows(db, kLoose, "ABC", num);
        while (rows.next()) s += QLatin1Char(' ') + rows.value(0).toString();
        return s;
    };
    struct Case {
        const char* keyType;
        const char* expectAB;   // the rows of "AB"
        bool whole;             // whether a whole read of the company serves the requests
    };
    const Case cases[] = {
        {"CHAR(5) NOT NULL", " 1 2", true},
        {"CHAR(5) CHARACTER SET UTF8 NOT NULL COLLATE UNICODE_CI", " 1 1 2 2", false},
        {"CHAR(5) NOT NULL", " 1 2", true},
    };
    db.setReadAhead(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyType);
        make(c.keyType);
        run.clear();
        for (const char* n : {"AB", "cd", "ab"})
            EXPECT_EQ(asked(QString::fromLatin1(n)), plain(QString::fromLatin1(n))) << n;
        EXPECT_EQ(plain("AB"), QString::fromLatin1(c.expectAB));
        int whole = 0;
        for (auto it = run.begin(); it != run.end(); ++it)
            if (it.key().startsWith("select L1NUMBER")) whole += it.value();
        EXPECT_EQ(whole > 0, c.whole);
        db.setReadAhead(false);   // lets go of the read before the table goes
        db.exec("DROP TABLE QVLOOSE");
        db.commit();
        db.setReadAhead(true);
    }
    db.setReadAhead(false);
}

} // namespace

// A write that the caller says leaves a read alone (the rows it writes lie outside the read's
// conditions, as a run's row of the current period lies outside its read of the earlier periods)
// keeps even the written number's rows of that read, and only of the read made with those values.
TEST_F(KeyedReadTest, AWriteThatSparesAReadKeepsTheWrittenNumbersRows)
{
    tdb->db().setReadAhead(true);
    run.clear();
    EXPECT_EQ(keyed(kOrdered, "ABC", number(0), {2024, 3}), truth(kOrdered, number(0), {2024, 3}));
    for (int i = 1; i < 6; ++i) {
        {
            const qv::KeyedWritesOf own(QStringLiteral("QVTR"), number(i), &kOrdered, {"ABC", 2024, 3});
            tdb->db().exec("insert into qvtr (t1comp, t1number, t1seq, t1year, t1amount) values ('ABC', ?, 9, 2024, 5)", {number(i)});
        }
        EXPECT_EQ(keyed(kOrdered, "ABC", number(i), {2024, 3}), truth(kOrdered, number(i), {2024, 3})) << i;
    }
    EXPECT_EQ(wholeReads(), 1);
    EXPECT_EQ(singleReads(), 0);
    // Spared with other values than the read's: the number's rows are read afresh and the write is seen.
    for (const QVariantList& other : {QVariantList{"ABC", 2024, 4}, QVariantList{"XYZ", 2024, 3}}) {
        const QString num = number(6 + int(other.at(0).toString() == "XYZ"));
        {
            const qv::KeyedWritesOf own(QStringLiteral("QVTR"), num, &kOrdered, other);
            tdb->db().exec("update qvtr set t1amount = t1amount + 7 where t1comp = 'ABC' and t1number = ? and t1seq <= 3", {num});
        }
        const int before = singleReads();
        EXPECT_EQ(keyed(kOrdered, "ABC", num, {2024, 3}), truth(kOrdered, num, {2024, 3})) << qPrintable(num);
        EXPECT_EQ(singleReads() - before, 1) << qPrintable(num);
    }
    // Sparing another select keeps nothing of this one's: the written number reads singly.
    {
        const qv::KeyedWritesOf own(QStringLiteral("QVTR"), number(8), &kStored, {"ABC"});
        tdb->db().exec("update qvtr set t1amount = 1 where t1comp = 'ABC' and t1number = ?", {number(8)});
    }
    EXPECT_EQ(keyed(kOrdered, "ABC", number(8), {2024, 3}), truth(kOrdered, number(8), {2024, 3}));
    EXPECT_EQ(singleReads(), 3);
    EXPECT_EQ(wholeReads(), 1);
    tdb->db().setReadAhead(false);
    tdb->db().rollback();
}
