// A row written straight to its table: the values stored as the data module's cursor stores the
// same assignments, unset values left to the column, and the failures of a bad row.
#include "payroll/rules/rowinsert.h"

#include "db/columnvalue.h"
#include "db/dberror.h"
#include "payroll/payrolltest.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class RowInsertTest : public paytest::PayrollTest {
protected:
    QVariantMap master(const QString& number)
    {
        commit();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvmaster where m1comp = 'ABC' and m1number = ?"), {number});
        QVariantMap out;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return out;
    }
    int masters()
    {
        commit();
        return scalar(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC'")).toInt();
    }
};

struct Assignment {
    const char* column;
    QVariant value;
};

// Text cut to its column and its trailing blanks dropped, numbers from text, whole numbers
// rounded, a number into a text column, a null left to the column.
const std::vector<Assignment>& assignments()
{
    static const std::vector<Assignment> k{
        {"m1name", QStringLiteral("Moyo-Chikwanha wa Mutare the Younger of Old")},   // longer than CHAR(35)
        {"m1first", QStringLiteral("Tendai   ")},
        {"m1grade", QStringLiteral("12345678")},                                      // CHAR(6)
        {"m1bank", 12.6},                                                             // INTEGER: rounded
        {"m1branch", QStringLiteral(" 42 ")},                                         // INTEGER from text
        {"m1salary", QStringLiteral("1234.5")},                                       // floating from text
        {"m1days", 21.75},
        {"m1rate", qint64(7)},
        {"m1ppt", 7.0},                                                               // a number into CHAR(3)
        {"m1sex", QVariant()},                                                        // null: not written
        {"m1idno", QStringLiteral("63-123456A11")},
    };
    return k;
}

TEST_F(RowInsertTest, StoresTheValuesAsTheCursorStoresThem)
{
    RowInsert row(dm().ibquorin, QStringLiteral("qvmaster"));
    row.field("m1comp").setString(QStringLiteral("ABC"));
    row.field("M1NUMBER").setString(QStringLiteral("00001"));
    for (const Assignment& a : assignments())
        row.field(a.column).set(a.value);
    row.post();

    Table& t = dm().qvmastertbl.ensureOpen();
    t.insert();
    t.field("m1comp").setString(QStringLiteral("ABC"));
    t.field("m1number").setString(QStringLiteral("00002"));
    for (const Assignment& a : assignments())
        t.field(a.column).set(a.value);
    t.post();

    QVariantMap written = master(QStringLiteral("00001"));
    QVariantMap cursor = master(QStringLiteral("00002"));
    ASSERT_FALSE(written.isEmpty());
    ASSERT_FALSE(cursor.isEmpty());
    written.remove(QStringLiteral("M1NUMBER"));
    cursor.remove(QStringLiteral("M1NUMBER"));
    for (auto it = cursor.cbegin(); it != cursor.cend(); ++it) {
        const QVariant mine = written.value(it.key());
        EXPECT_EQ(mine.isNull(), it.value().isNull()) << qPrintable(it.key());
        EXPECT_EQ(mine.toString(), it.value().toString()) << qPrintable(it.key());
    }
    // and what the cases mean, in plain figures
    EXPECT_EQ(written.value("M1NAME").toString().trimmed().size(), 35);
    EXPECT_EQ(written.value("M1GRADE").toString().trimmed(), QStringLiteral("123456"));
    EXPECT_EQ(written.value("M1BANK").toInt(), 13);
    EXPECT_EQ(written.value("M1BRANCH").toInt(), 42);
    EXPECT_DOUBLE_EQ(written.value("M1SALARY").toDouble(), 1234.5);
    EXPECT_EQ(written.value("M1PPT").toString().trimmed(), QStringLiteral("7"));
    EXPECT_TRUE(written.value("M1SEX").isNull());
}

TEST_F(RowInsertTest, ValuesReadBackBeforeTheRowIsWritten)
{
    RowInsert row(dm().ibquorin, QStringLiteral("QVMASTER"));
    EXPECT_TRUE(row.field("m1salary").isNull());
    EXPECT_DOUBLE_EQ(row.field("m1salary").asFloat(), 0.0);
    row.field("m1salary").setFloat(250.5);
    row.field("m1grade").setString(QStringLiteral("AB  "));
    EXPECT_DOUBLE_EQ(row.field("m1salary").asFloat(), 250.5);
    EXPECT_EQ(row.field("m1grade").asString(), QStringLiteral("AB"));
    row.clear();
    EXPECT_TRUE(row.field("m1salary").isNull());
}

TEST_F(RowInsertTest, ABadRowIsAnErrorAndNothingIsWritten)
{
    EXPECT_THROW(RowInsert(dm().ibquorin, QStringLiteral("QVNOSUCHTABLE")), DbError);
    RowInsert row(dm().ibquorin, QStringLiteral("QVMASTER"));
    EXPECT_THROW(row.field("m1nosuchcolumn"), DbError);
    EXPECT_THROW(row.post(), DbError);   // nothing set
    EXPECT_THROW(row.field("m1bank").setString(QStringLiteral("twelve")), DbError);
    try {
        row.field("m1days").setString(QStringLiteral("many"));
        ADD_FAILURE() << "a value that is not a number was taken";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("'m1days'"))) << qPrintable(e.message());
    }
    EXPECT_EQ(masters(), 0);
}

// Rows of one table written by one insert after another, each with other columns set: every row
// has its own columns, whatever the row before it set.
TEST_F(RowInsertTest, EachRowWritesTheColumnsItSets)
{
    struct Case {
        const char* number;
        const char* name;     // nullptr: not set
        double salary;        // 0: not set
    };
    const Case cases[] = {{"00001", "Banda", 0}, {"00002", nullptr, 900}, {"00003", "Moyo", 0}, {"00004", "Phiri", 450}, {"00005", nullptr, 300}};
    for (const Case& k : cases) {
        RowInsert row(dm().ibquorin, QStringLiteral("QVMASTER"));
        row.field("m1comp").setString(QStringLiteral("ABC"));
        row.field("m1number").setString(QString::fromLatin1(k.number));
        if (k.name)
            row.field("m1name").setString(QString::fromLatin1(k.name));
        if (k.salary != 0)
            row.field("m1salary").setFloat(k.salary);
        row.post();
    }
    EXPECT_EQ(masters(), 5);
    for (const Case& k : cases) {
        const QVariantMap m = master(QString::fromLatin1(k.number));
        if (k.name) {
            EXPECT_EQ(m.value("M1NAME").toString().trimmed(), QString::fromLatin1(k.name)) << k.number;
        } else {
            EXPECT_TRUE(m.value("M1NAME").isNull() || m.value("M1NAME").toString().trimmed().isEmpty()) << k.number;
        }
        EXPECT_DOUBLE_EQ(m.value("M1SALARY").toDouble(), k.salary) << k.number;
    }
}

TEST_F(RowInsertTest, AFailedWriteKeepsTheValuesForAnotherTry)
{
    addEmployee(QStringLiteral("00001"));
    commit();
    RowInsert row(dm().ibquorin, QStringLiteral("QVMASTER"));
    row.field("m1comp").setString(QStringLiteral("ABC"));
    row.field("m1number").setString(QStringLiteral("00001"));   // taken
    row.field("m1name").setString(QStringLiteral("Banda"));
    EXPECT_THROW(row.post(), DbError);
    row.field("m1number").setString(QStringLiteral("00003"));
    row.post();
    EXPECT_EQ(master(QStringLiteral("00003")).value("M1NAME").toString().trimmed(), QStringLiteral("Banda"));
    EXPECT_EQ(masters(), 2);
    // a row posted starts the next one empty
    EXPECT_TRUE(row.field("m1name").isNull());
}

} // namespace

// A literal field name is matched to the column it names whatever the case of its letters, and to
// no other column (one that begins or ends alike included).
TEST(RowInsertNames, ColumnMatchedToItsNameAlone)
{
    const struct {
        const char* column;
        const char* name;
        bool same;
    } cases[] = {
        {"M1NUMBER", "m1number", true},   {"M1NUMBER", "M1NUMBER", true},  {"M1NUMBER", "M1Number", true},
        {"P5COMP", "p5comp", true},       {"M1NUMBER", "m1numbe", false},  {"M1NUMBER", "m1numbers", false},
        {"M1NUMBER", "m2number", false},  {"M1NAME", "m1first", false},    {"M1NAME", "", false},
        {"", "m1name", false},            {"", "", true},                  {"M1_X", "m1_x", true},
        {"M1[X", "m1{x", false},          {"M1X", "m1x\xc3\xa9", false}, {"M1@", "m1`", false},
        {"M1\xe9", "m1\xe9", false},     {"M1\xc9", "m1\xe9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sameColumnName(QString::fromLatin1(c.column), c.name), c.same) << c.column << " / " << c.name;
}

// A remembered position is used only while its column still bears the literal's name: another
// table's columns, a column renamed, or a position past the end send the name to be looked up
// again; the same name in other memory is compared and then remembered as matched.
TEST(RowInsertNames, RememberedColumnUsedWhileItBearsTheName)
{
    static const char* const literal = "m1name";
    const auto columns = [](std::initializer_list<const char*> names) {
        std::vector<ColumnMeta> out;
        for (const char* n : names)
            out.push_back(ColumnMeta{QString::fromLatin1(n)});
        return out;
    };
    const std::vector<ColumnMeta> master = columns({"M1NUMBER", "M1NAME"});
    LiteralColumns known;
    EXPECT_EQ(rememberedColumn(known, master, literal), -1);
    known.insert(literal, {1, master[1].name});
    EXPECT_EQ(rememberedColumn(known, master, literal), 1);

    const struct {
        std::vector<ColumnMeta> table;
        int expected;
    } cases[] = {
        {columns({"M1NAME", "M1FIRST"}), -1},   // another table: its column 1 has another name
        {columns({"M1NUMBER"}), -1},            // fewer columns
        {columns({"M1NUMBER", "m1Name"}), 1},   // the same name, other case, other memory
        {columns({"M1NUMBER", "M1NAMES"}), -1}, // a longer name
    };
    for (const auto& c : cases) {
        LiteralColumns k{{literal, {1, master[1].name}}};
        EXPECT_EQ(rememberedColumn(k, c.table, literal), c.expected) << c.table.size();
        if (c.expected >= 0) {
            EXPECT_EQ(k.value(literal).matched.constData(), c.table[size_t(c.expected)].name.constData());
        }
    }
    // A name with the same characters at another address is a different literal: not remembered.
    const QByteArray copy(literal);
    EXPECT_EQ(rememberedColumn(known, master, copy.constData()), -1);
}

// What a column stores of an assigned value, type and value both: values already of the column's
// kind, of another kind, at and past a text column's length, and nulls of every sort.
TEST(ColumnValue, EachKindOfColumnTakesEachKindOfValue)
{
    const auto col = [](ColumnType t, int length = 0) { return ColumnMeta{QStringLiteral("C"), t, length}; };
    const QDate day(2025, 3, 31);
    const struct {
        ColumnMeta column;
        QVariant value;
        QVariant expected;   // its type included
    } cases[] = {
        {col(ColumnType::Double), 2.5, 2.5},
        {col(ColumnType::Numeric), 7, 7.0},
        {col(ColumnType::Float), qlonglong(-3), -3.0},
        {col(ColumnType::Numeric), QStringLiteral(" 1.25 "), 1.25},
        {col(ColumnType::Double), true, 1.0},
        {col(ColumnType::Double), QVariant(QMetaType(QMetaType::Double)), QVariant()},
        {col(ColumnType::Integer), qlonglong(9000000000LL), qlonglong(9000000000LL)},
        {col(ColumnType::SmallInt), 12, qlonglong(12)},
        {col(ColumnType::Integer), 2.5, qlonglong(3)},
        {col(ColumnType::BigInt), -2.5, qlonglong(-3)},
        {col(ColumnType::Integer), QStringLiteral("41"), qlonglong(41)},
        {col(ColumnType::Integer), QStringLiteral("  "), QVariant()},
        {col(ColumnType::Integer), false, qlonglong(0)},
        {col(ColumnType::VarChar, 5), QStringLiteral("abcde"), QStringLiteral("abcde")},
        {col(ColumnType::VarChar, 5), QStringLiteral("abcdef"), QStringLiteral("abcde")},
        {col(ColumnType::VarChar, 5), QStringLiteral("ab  "), QStringLiteral("ab  ")},
        {col(ColumnType::VarChar, 0), QStringLiteral("any length"), QStringLiteral("any length")},
        {col(ColumnType::VarChar, 10), 2.5, QStringLiteral("2.5")},
        {col(ColumnType::VarChar, 10), day, QStringLiteral("31/03/2025")},
        {col(ColumnType::Char, 5), QStringLiteral("ab  "), QStringLiteral("ab")},
        {col(ColumnType::Char, 3), QStringLiteral("abcdef"), QStringLiteral("abc")},
        {col(ColumnType::Date), day, day},
        {col(ColumnType::Date), QDateTime(day, QTime(13, 0)), day},
        {col(ColumnType::Date), QStringLiteral("31/03/2025"), day},
        {col(ColumnType::Timestamp), day, QDateTime(day, QTime(0, 0))},
        {col(ColumnType::VarChar, 5), QVariant(), QVariant()},
    };
    int i = 0;
    for (const auto& c : cases) {
        const QVariant got = valueForColumn(c.column, c.value, QStringLiteral("c"));
        EXPECT_EQ(got.typeId(), c.expected.typeId()) << "case " << i;
        EXPECT_EQ(got.isNull(), c.expected.isNull()) << "case " << i;
        EXPECT_EQ(got, c.expected) << "case " << i;
        ++i;
    }
    EXPECT_THROW(valueForColumn(col(ColumnType::Integer), QStringLiteral("x1"), QStringLiteral("c")), DbError);
}

// The remembered positions stay found as the table grows past its first room, one is replaced by
// remembering it again, and an address never remembered (next to remembered ones) is not found.
TEST(RowInsertNames, ManyLiteralsRemembered)
{
    static const char names[1000] = {};
    LiteralColumns known;
    EXPECT_EQ(known.find(names), nullptr);
    for (int i = 0; i < 500; ++i)
        known.insert(names + 2 * i, {i, QString::number(i)});
    known.insert(names + 20, {77, QStringLiteral("again")});
    EXPECT_EQ(known.size(), 500);
    for (int i = 0; i < 500; ++i) {
        const LiteralColumn* c = known.find(names + 2 * i);
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(c->position, i == 10 ? 77 : i) << i;
        EXPECT_EQ(c->matched, i == 10 ? QStringLiteral("again") : QString::number(i)) << i;
        EXPECT_EQ(known.find(names + 2 * i + 1), nullptr) << i;
    }
    EXPECT_EQ(known.value(names + 999).position, -1);
}
