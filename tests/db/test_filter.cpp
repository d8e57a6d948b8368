// The filter language: the system's own filter texts, with their irregular spacing, select the
// right rows, and nothing inside a quoted value can change the statement.
#include "db/filter.h"
#include "db/table.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

// Runs filter texts through the parser by two routes. With the fixture, select() puts the filter
// on a qv::Table over a small table of four rows and gives back the keys of the rows that pass, so
// a case is judged by the rows it keeps. The other tests call qv::parseFilter directly with a
// stand-alone column lookup and compare the SQL text, the bound values or the error message. SetUp
// builds the database afresh for each test, and the expected lists depend on exactly those rows.
class FilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdb = std::make_unique<qvtest::TempDatabase>();
        auto& db = tdb->db();
        db.exec("CREATE TABLE QVF (FCOMP CHAR(3) NOT NULL, FNUMBER CHAR(5) NOT NULL, FNAME VARCHAR(30), "
                "M1ENDYR INTEGER, C7GROSS DOUBLE PRECISION, B6BANK CHAR(5), L3TAXYEAR INTEGER, "
                "CONSTRAINT PK_QVF PRIMARY KEY (FCOMP, FNUMBER))");
        // Firebird lets a new table be used by other statements only once its creation is
        // committed, so the inserts wait for this.
        db.commit();
        // FNUMBER is right-aligned in its five characters, so that text order is number order: "
        // 2" sorts before "   12", while "12" would sort before "2".
        const char* rows[][7] = {
            {"ABC", "    1", "O'Brien", "2024", "100.5", "12", "2025"},
            {"ABC", "    2", "Moyo", "2026", "0", "7", "2024"},
            {"ABC", "   12", "Smith", "2025", "-3", "12", "2025"},
            {"XYZ", "    1", "Ncube", "2030", "250", "12", "2025"},
        };
        for (auto& r : rows)
            db.exec("INSERT INTO QVF VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {r[0], r[1], r[2], QString(r[3]).toInt(), QString(r[4]).toDouble(), r[5], QString(r[6]).toInt()});
        db.commit();
    }

    // Gives the rows as "FCOMP/FNUMBER" without the padding, "ABC/12" for "   12", in key order
    // and not in the order of the filter's terms. A filter that cannot be read leaves here as a
    // qv::DbError, which the tests of bad filters rely on.
    QStringList select(const QString& filter)
    {
        qv::Table t(tdb->db(), "qvftbl", "QVF");
        t.setIndexFieldNames("FCOMP;FNUMBER");
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
        QStringList out;
        for (t.first(); !t.eof(); t.next()) out << t.field("fcomp").asString() + "/" + t.field("fnumber").asString().trimmed();
        return out;
    }

    std::unique_ptr<qvtest::TempDatabase> tdb;
};

TEST_F(FilterTest, SystemFilterTextsSelectTheirRows)
{
    // Worked through for "(fcomp = 'ABC') and (c7gross >= 0)and l3taxyear = 2025": XYZ/1 fails the
    // first term, ABC/12 the second with -3, ABC/2 the third with 2024, which leaves ABC/1. In
    // ">2020and" the number ends at the first letter.
    struct Case {
        const char* filter;
        QStringList rows;
    } cases[] = {
        {"(m1endyr > 2025)or (m1endyr = 2024)", {"ABC/1", "ABC/2", "XYZ/1"}},
        {"c7gross   > 0", {"ABC/1", "XYZ/1"}},
        {"b6bank =12", {"ABC/1", "ABC/12", "XYZ/1"}},
        {"(fcomp = 'ABC') and (c7gross >= 0)and l3taxyear = 2025", {"ABC/1"}},
        {"m1endyr >2020and l3taxyear = 2025", {"ABC/1", "ABC/12", "XYZ/1"}},
        {"FCOMP='XYZ'", {"XYZ/1"}},
        {"not (fcomp = 'ABC')", {"XYZ/1"}},
        {"fname = 'O''Brien'", {"ABC/1"}},
        {"fname = 'x'' or ''1''=''1'", {}},
        {"fname = 'x' or '1'='1'", {"ABC/1", "ABC/2", "ABC/12", "XYZ/1"}},
        {"c7gross < -1", {"ABC/12"}},
        {"c7gross <> 0 and c7gross <= 100.5", {"ABC/1", "ABC/12"}},
        {"fnumber = '   12'", {"ABC/12"}},
        {"fname = 'Sm*'", {}},  // no wildcards: a typed value is only a value
        {"fname <> 'Sm*' and fcomp = 'ABC'", {"ABC/1", "ABC/2", "ABC/12"}},
        {"", {"ABC/1", "ABC/2", "ABC/12", "XYZ/1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(select(c.filter), c.rows) << c.filter;
}

TEST_F(FilterTest, QuotedValuesAreBoundNeverSpliced)
{
    qv::SqlCondition c = qv::parseFilter("fname = 'x'' or ''1''=''1'", [](const QString& n) -> std::optional<qv::FilterColumn> {
        return qv::FilterColumn{n.toUpper(), true};
    });
    // The doubled quotes keep the literal open, so the OR inside it stays part of one value: one
    // mark, one bind, each pair folded to a single quote. quoted() goes the other way and doubles
    // them.
    EXPECT_EQ(c.sql, "FNAME = ?");
    ASSERT_EQ(c.binds.size(), 1);
    EXPECT_EQ(c.binds[0].toString(), "x' or '1'='1");
    EXPECT_EQ(qv::quoted("O'Brien"), "'O''Brien'");
}

TEST_F(FilterTest, BadFiltersAreClearErrorsNamingTheFilter)
{
    // In turn: an open quote, an open bracket, an unknown field, no operator, no value, nothing
    // after AND, and a character outside the language.
    const char* bad[] = {"fname = 'open", "(fcomp = 'ABC'", "nosuchfield = 1", "fcomp 'ABC'", "fcomp =", "fcomp = 'A' and", "fcomp ; drop table qvf"};
    for (const char* f : bad) {
        try {
            select(f);
            // Not FAIL(), which would return at the first filter that gives no error and leave the
            // others untried.
            ADD_FAILURE() << "no error for " << f;
        } catch (const qv::DbError& e) {
            EXPECT_TRUE(e.message().contains(QString("\"%1\"").arg(f))) << e.message().toStdString();
        }
    }
    // the table is still intact
    EXPECT_EQ(select("").size(), 4);
}

// Accepts every name, so that these tests need no table; the flag is false for c7gross alone, in
// whatever case it is written.
std::optional<qv::FilterColumn> anyColumn(const QString& name)
{
    return qv::FilterColumn{name.toUpper(), name.compare("c7gross", Qt::CaseInsensitive) != 0};
}

// The message of the error that a filter gives; empty when it parses.
QString filterError(const QString& filter)
{
    try {
        qv::parseFilter(filter, anyColumn);
    } catch (const qv::DbError& e) {
        return e.message();
    }
    return {};
}

TEST(FilterParser, HostileFiltersAreClearErrors)
{
    const QString deep = QString("(").repeated(8000) + "fcomp = 'A'" + QString(")").repeated(8000);
    // One bracket past the limit, the smallest depth that must be refused; the 8000 above must end
    // in the same error and not in an exhausted stack.
    const QString justTooDeep = QString("(").repeated(qv::kMaxFilterDepth + 1) + "fcomp = 'A'" + QString(")").repeated(qv::kMaxFilterDepth + 1);
    const QString tooDeep = QString("brackets are nested more than %1 deep").arg(qv::kMaxFilterDepth);
    struct Case {
        QString filter;
        QString why;   // the reason after "cannot be read: "
    } cases[] = {
        {deep, tooDeep},
        {justTooDeep, tooDeep},
        {"c7gross = \u0663", "unexpected character '\u0663'"},        // Arabic-Indic three
        {"c7gross = \uFF13", "unexpected character '\uFF13'"},        // full-width three
        {"c7gross = 1\u0663", "unexpected character '\u0663'"},
        {"c7gross = -\u0663", "a sign without a number"},
        {"c7gross = - .", "a sign without a number"},
        {"fcomp\u0663 = 'A'", "unexpected character '\u0663'"},
        {"f\u00F6comp = 'A'", "unexpected character '\u00F6'"},
        {"\u0130d = 'A'", "unexpected character '\u0130'"},
    };
    for (const Case& c : cases) {
        // The message shows at most 200 characters of the filter, then "...": the deep one has
        // 16011.
        const QString shown = c.filter.size() > 200 ? c.filter.left(200) + "..." : c.filter;
        EXPECT_EQ(filterError(c.filter), QString("The filter \"%1\" cannot be read: %2").arg(shown, c.why)) << c.filter.left(80).toStdString();
    }
}

TEST(FilterParser, DeepButAllowedAndLongFiltersParse)
{
    // Nested to the limit.
    const QString deepest = QString("(").repeated(qv::kMaxFilterDepth) + "fcomp = 'A'" + QString(")").repeated(qv::kMaxFilterDepth);
    qv::SqlCondition c = qv::parseFilter(deepest, anyColumn);
    EXPECT_EQ(c.sql, QString("(").repeated(qv::kMaxFilterDepth) + "FCOMP = ?" + QString(")").repeated(qv::kMaxFilterDepth));

    // A long run of NOTs is no nesting.
    c = qv::parseFilter(QString("not ").repeated(10000) + "fcomp = 'A'", anyColumn);
    EXPECT_EQ(c.sql, QString("NOT ").repeated(10000) + "FCOMP = ?");

    // 20,000 terms joined by OR and AND, each value bound in its place.
    QStringList terms, expected;
    for (int i = 0; i < 20000; ++i) {
        // Term 0 reads "fnumber = '0' or c7gross > 0", term 1 "fnumber = '1' and c7gross > 1".
        terms << QString("fnumber = '%1' %2 c7gross > %1").arg(i).arg(i % 2 ? "and" : "or");
        expected << (i % 2 ? QString("FNUMBER = ? AND C7GROSS > ?") : QString("FNUMBER = ? OR C7GROSS > ?"));
    }
    c = qv::parseFilter(terms.join(" or "), anyColumn);
    EXPECT_EQ(c.sql, expected.join(" OR "));
    // Two binds a term, at 2i and 2i + 1, so term 19999 has 39998 and 39999. The quoted value
    // stays text, the bare whole number is a qlonglong.
    ASSERT_EQ(c.binds.size(), 40000);
    EXPECT_EQ(c.binds[39998], QVariant(QString("19999")));
    EXPECT_EQ(c.binds[39999], QVariant(qlonglong(19999)));

    // ASCII numbers, signed and with a point.
    c = qv::parseFilter("c7gross >= - 1.5 and c7gross < +12 and c7gross <> .5", anyColumn);
    EXPECT_EQ(c.sql, "C7GROSS >= ? AND C7GROSS < ? AND C7GROSS <> ?");
    // A sign may stand apart from its number; a point makes the value a double, and without one it
    // is a qlonglong.
    EXPECT_EQ(c.binds, (QVariantList{-1.5, qlonglong(12), 0.5}));
}

TEST_F(FilterTest, DeepOrLongFiltersOnATable)
{
    // Too deep: an error, and the table still serves.
    const QString deep = QString("(").repeated(8000) + "fcomp = 'ABC'" + QString(")").repeated(8000);
    EXPECT_THROW(select(deep), qv::DbError);
    EXPECT_EQ(select("(((fcomp = 'XYZ')))"), QStringList{"XYZ/1"});

    // A long chain of OR terms selects its rows.
    QStringList terms;
    // Padded to width 5 as the keys are stored, "  100" to "  299". None of these exist, so only
    // the two terms added below select anything.
    for (int i = 100; i < 300; ++i) terms << QString("fnumber = '%1'").arg(i, 5);
    terms << "fnumber = '   12'" << "fname = 'Ncube'";
    EXPECT_EQ(select(terms.join(" or ")), (QStringList{"ABC/12", "XYZ/1"}));
}

} // namespace
