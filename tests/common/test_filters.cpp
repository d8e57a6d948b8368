// Filter texts of the pay history, its archive, the year-to-date tables and the temporary
// employee list: the exact texts, that they parse against the real columns, and what they select.
#include "common/context.h"
#include "common/filters.h"
#include "common/sharedvars.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/schema.h"
#include "db/table.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>


namespace {

using qv::ctx;
using qv::vars;

// The filter must parse with the columns of `table`.
void expectParses(const QString& filter, const char* table)
{
    // Column names are checked against the schema definition, so a misspelt column in a filter
    // text shows up here without running a query.
    const qv::schema::TableDef* t = qv::schema::findTable(table);
    ASSERT_NE(t, nullptr);
    // Tells the parser which names are columns: nullopt means the table has no such column.
    const auto resolve = [t](const QString& name) -> std::optional<qv::FilterColumn> {
        const qv::schema::Column* c = t->find(name);
        if (!c) return std::nullopt;
        // The second value marks text columns. Looking for "CHAR" inside the type name covers both
        // CHAR and VARCHAR.
        return qv::FilterColumn{QString::fromLatin1(c->name), QString::fromLatin1(c->type).contains("CHAR")};
    };
    EXPECT_NO_THROW(qv::parseFilter(filter, resolve)) << filter.toStdString();
}

class FiltersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::resetContext();
        qv::resetSharedVars();
        // Starting values for every test here: one year and the full range of periods. Tests that
        // need a narrower range overwrite them.
        ctx().viewyear = 2025;
        ctx().fromperiod = 1;
        ctx().toperiod = 12;
    }
    qvtest::TempCompany company;
    qv::Tqvdtm& dm() { return company.dm(); }
};

TEST_F(FiltersTest, PayHistoryTexts)
{
    // z29perstring() and z28tstring() only build the text in the context; the z32 and z30 calls
    // below also put theirs on the pay history table.
    qv::z29perstring();
    EXPECT_EQ(ctx().filtertext, "t1year = 2025 and t1period >= 1 and t1period <= 12");
    expectParses(ctx().filtertext, "QVTRAN");

    ctx().filtertext = QStringLiteral("something old");
    qv::z28tstring();
    // The old text is replaced, not extended.
    EXPECT_EQ(ctx().filtertext, "t1year = 2025");

    qv::z32tranperiod(dm());
    EXPECT_EQ(dm().qvtrantbl.filter(), "t1year = 2025 and t1period >= 1 and t1period <= 12");
    EXPECT_TRUE(dm().qvtrantbl.filtered());
    qv::z30filtertran(dm());
    EXPECT_EQ(dm().qvtrantbl.filter(), "t1year = 2025");

    ctx().filtertext = QStringLiteral("t1ppt = '001'");
    // z33transtring() builds nothing: it puts the current context text on the table as it stands.
    qv::z33transtring(dm());
    EXPECT_EQ(dm().qvtrantbl.filter(), "t1ppt = '001'");
}

TEST_F(FiltersTest, SemesterIsAddedOnlyWhenChosenInATwoSemesterYear)
{
    struct Case {
        bool twosem;
        const char* chosen;
        const char* text;
    } cases[] = {
        {true, "Y", "t1year = 2025 and t1sem = 2"}, {true, "N", "t1year = 2025"}, {false, "Y", "t1year = 2025"},
    };
    // The semester stays 2 in all three cases, so only the two flags decide whether it enters the
    // text. The case that adds it runs first, so the later ones also show that it does not linger.
    ctx().semester = 2;
    for (const auto& c : cases) {
        ctx().twosem = c.twosem;
        ctx().semesterchoice = c.chosen;
        qv::z28transem(dm());
        EXPECT_EQ(ctx().filtertext, c.text);
        EXPECT_EQ(dm().qvtrantbl.filter(), c.text);
        expectParses(ctx().filtertext, "QVTRAN");
    }
}

TEST_F(FiltersTest, PeriodFilterExtendsTheText)
{
    vars().filtertable = &dm().qvtranctbl;
    // Starting from an empty text shows that no "and" is put in front of the first condition.
    ctx().filtertext.clear();
    qv::z31tranfilter();
    EXPECT_EQ(ctx().filtertext, " (t1year = 2025) and (t1period >= 1) and (t1period <= 12)");
    // periodfilter keeps the period part alone. It equals filtertext here only because there was
    // nothing before it.
    EXPECT_EQ(vars().periodfilter, " (t1year = 2025) and (t1period >= 1) and (t1period <= 12)");
    expectParses(ctx().filtertext, "QVTRAN");

    ctx().filtertext = QStringLiteral("t1ppt = ") + qv::quoted("001");
    qv::z31tranpfilter(dm());
    // The two blanks after "and" are expected: the joining text ends in a blank and the period
    // part begins with one. The comparison is exact, so a change of spacing fails here.
    EXPECT_EQ(ctx().filtertext, "t1ppt = '001' and  (t1year = 2025) and (t1period >= 1) and (t1period <= 12)");
    // z31tranpfilter() selects its own table, replacing the choice made at the top of the test.
    EXPECT_EQ(vars().filtertable, &dm().qvtranptbl);
    EXPECT_EQ(dm().qvtranptbl.filter(), ctx().filtertext);
    expectParses(ctx().filtertext, "QVTRAN");
}

TEST_F(FiltersTest, PayPointViewOfThePayHistory)
{
    // Equal limits shorten the range to one comparison, "t1period = 3"; the limits 3 and 6 further
    // down give the two-sided form.
    ctx().fromperiod = 3;
    ctx().toperiod = 3;
    ctx().filtertext.clear();
    qv::z31tranpptfilter(dm());
    EXPECT_EQ(ctx().filtertext, "t1year = 2025 and t1period = 3");
    // The test never opens this table itself; the call does.
    EXPECT_TRUE(dm().qvtranpptbl.isActive());
    EXPECT_EQ(dm().qvtranpptbl.indexFieldNames(), "T1COMP;T1PPT");

    ctx().filtertext = QStringLiteral("t1ppt >= '001'");
    ctx().toperiod = 6;
    qv::z31tranpptfilter(dm());
    // Text already present is kept and joined with "and", here without the brackets and the double
    // blank of z31tranfilter().
    EXPECT_EQ(ctx().filtertext, "t1ppt >= '001' and t1year = 2025 and t1period >= 3 and t1period <= 6");
    EXPECT_EQ(dm().qvtranpptbl.filter(), ctx().filtertext);
    expectParses(ctx().filtertext, "QVTRAN");
}

TEST_F(FiltersTest, CompanyViewSelectsTheYearOrTheRange)
{
    auto& db = company.db();
    // Bare history keys for the filter to select: the common layer's tests link no pay run.
    for (int p = 1; p <= 6; ++p)
        db.exec(QStringLiteral("INSERT INTO QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD) VALUES ('ABC', '    1', 2025, ?)"), {p});
    // And one of the year before.
    db.exec(QStringLiteral("INSERT INTO QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD) VALUES ('ABC', '    1', 2024, 1)"));
    ctx().fromperiod = 2;
    ctx().toperiod = 4;
    auto& t = dm().qvtranctbl;
    // Opened before the filter is set, so the counts below show that a new filter takes effect on
    // an open table.
    t.open();

    vars().rangemode = QStringLiteral("Y");
    qv::z34filtertranc(dm());
    EXPECT_EQ(ctx().filtertext, "t1year = 2025");
    // Periods 1 to 6 of 2025 remain; the row of 2024 drops out. The limits 2 and 4 are set but
    // play no part in mode "Y".
    EXPECT_EQ(t.recordCount(), 6);

    vars().rangemode = QStringLiteral("P");
    qv::z37filtersemtranc(dm());
    EXPECT_EQ(ctx().filtertext, "t1year = 2025 and t1period >= 2 and t1period <= 4");
    // In mode "P" the limits count, both included: periods 2, 3 and 4.
    EXPECT_EQ(t.recordCount(), 3);
}

TEST_F(FiltersTest, YearToDateTexts)
{
    ctx().m1number = QStringLiteral("   12");
    qv::z35ytdallowst();
    // The number's leading blanks must stay inside the quotes, because they are part of the stored
    // key.
    EXPECT_EQ(ctx().filtertext, "y1year = 2025 and y1number = '   12'");
    expectParses(ctx().filtertext, "QVYTDALLOW");
    ctx().viewyear = 2009;
    qv::z35ytdallowst();
    // View year 2009 is looked up as 3009, a thousand more, while 2025 above went in unchanged.
    // The deduction text below does the same.
    EXPECT_EQ(ctx().filtertext, "y1year = 3009 and y1number = '   12'");
    qv::z36ytddednst();
    EXPECT_EQ(ctx().filtertext, "y2year = 3009");
    expectParses(ctx().filtertext, "QVYTDDEDN");
    // a quote inside the number cannot end the text early
    ctx().m1number = QStringLiteral("1' or '1'='1");
    qv::z35ytdallowst();
    // Each inner quote is doubled, so the parser reads the whole input as one value.
    EXPECT_EQ(ctx().filtertext, "y1year = 3009 and y1number = '1'' or ''1''=''1'");
    expectParses(ctx().filtertext, "QVYTDALLOW");
}

TEST_F(FiltersTest, HistoryOrArchiveByPrefix)
{
    vars().filtertable = &dm().qvxtrantbl;
    // The prefix and the chosen table must belong together, as the prefix decides which column
    // names go into the text.
    vars().tranprefix = QStringLiteral("x4");
    ctx().viewyear = 2024;
    ctx().fromperiod = 1;
    ctx().toperiod = 6;
    qv::z59filterperiod();
    // The year column depends on the prefix: x4 uses x4taxyear for both filters, while t1 uses
    // t1year with periods but t1actyear for the year alone.
    EXPECT_EQ(ctx().filtertext, "x4taxyear = 2024 and x4period >= 1 and x4period <= 6");
    EXPECT_EQ(dm().qvxtrantbl.filter(), ctx().filtertext);
    expectParses(ctx().filtertext, "QVXTRAN");
    qv::z58filterxtranyr();
    EXPECT_EQ(ctx().filtertext, "x4taxyear = 2024");

    vars().filtertable = &dm().qvtranctbl;
    vars().tranprefix = QStringLiteral("t1");
    qv::z59filterperiod();
    EXPECT_EQ(ctx().filtertext, "t1year = 2024 and t1period >= 1 and t1period <= 6");
    expectParses(ctx().filtertext, "QVTRAN");
    qv::z58filterxtranyr();
    EXPECT_EQ(ctx().filtertext, "t1actyear = 2024");
    expectParses(ctx().filtertext, "QVTRAN");

    ctx().filtertext = QStringLiteral("t1period = 5");
    qv::z60filtertable();
    EXPECT_EQ(dm().qvtranctbl.filter(), "t1period = 5");
    ctx().filtertext = QStringLiteral("t1period = 6");
    // z42filtertbl() takes its table as an argument; z60filtertable() above uses the one in
    // vars().filtertable.
    qv::z42filtertbl(dm().qvtrantbl);
    EXPECT_EQ(dm().qvtrantbl.filter(), "t1period = 6");
}

TEST_F(FiltersTest, TemporaryEmployeeListByPayPointAndEmployeeRange)
{
    ctx().c2comp = QStringLiteral("ABC");
    ctx().fromppt = QStringLiteral("001");
    ctx().toppt = QStringLiteral("003");
    vars().firstemp = QStringLiteral("    1");
    vars().lastemp = QStringLiteral("   50");
    qv::z65filtertmaster(dm());
    // With more than one pay point the employee limits are left out, although both are set. They
    // come in below, when both pay point limits are "001".
    EXPECT_EQ(ctx().filtertext, "(t6ppt >= '001' and t6ppt <= '003') and (t6comp = 'ABC')");
    EXPECT_EQ(vars().filtertable, &dm().qvtmastertbl);
    ctx().toppt = QStringLiteral("001");
    qv::z65filtertmaster(dm());
    EXPECT_EQ(ctx().filtertext, "(t6ppt >= '001' and t6ppt <= '001' and t6number >= '    1' and t6number <= '   50') and (t6comp = 'ABC')");
    EXPECT_EQ(dm().qvtmastertbl.filter(), ctx().filtertext);
    expectParses(ctx().filtertext, "QVTMASTER");
    // Another company's employee of the same pay point and number is not in the list.
    for (const char* comp : {"ABC", "XYZ"})
        dm().ibquorin.exec(QStringLiteral("insert into qvtmaster (t6comp, t6ppt, t6number) values (?, '001', '   20')"), {QString::fromLatin1(comp)});
    qv::Table& t = dm().qvtmastertbl;
    // Reopened so that the rows just inserted are read under the new filter.
    t.close();
    t.open();
    QStringList comps;
    for (t.first(); !t.eof(); t.next()) comps << t.field(QStringLiteral("t6comp")).asString().trimmed();
    // Numbers compare as text, which works because they are right-aligned to five characters: "
    // 20" lies between "    1" and "   50".
    EXPECT_EQ(comps, QStringList{QStringLiteral("ABC")});
}

TEST_F(FiltersTest, NoChosenTableIsAClearError)
{
    vars().filtertable = nullptr;
    ctx().filtertext = QStringLiteral("t1year = 2025");
    // The text itself is valid, so the null table is what raises the DbError.
    EXPECT_THROW(qv::z60filtertable(), qv::DbError);
}

} // namespace
