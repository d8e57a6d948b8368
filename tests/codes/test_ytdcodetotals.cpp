// The company's year-to-date code totals (from a total row to its code and description) and the
// leave types with their leave flags, on a company database beside another company's rows.
#include "codes/leavetypes.h"
#include "codes/ytdcodetotals.h"

#include "codes/coderows.h"

#include <gtest/gtest.h>

namespace {

using codetest::CodeTest;
using namespace qv;

// Checks how a year-to-date total row leads to its code and description in the context, and how a
// leave type is read and turned into a flag. The f68 and f69 calls go to the company's first total
// under whatever filter the caller has set, while f67 and f66readytdcdedn take the current row.
// f66locateytdcdedn searches by company, year and code and removes the filter first. Rows of a
// second company stand beside ABC's to show that they are passed over.
class YtdCodeTotals : public CodeTest {
protected:
    void SetUp() override
    {
        CodeTest::SetUp();
        // The base class is set up first, then any filter is taken off: one left on these tables
        // would hide the rows a test inserts.
        for (Table* t : {&dm().qvytdcallowtbl, &dm().qvytdcdedntbl, &dm().qvlvetypetbl}) {
            t->setFiltered(false);
            t->setFilter(QString());
        }
    }
    void allowTotal(const QString& comp, int year, int code)
    {
        // A year's total of the code, bare: the code tables' tests link no pay update to post one.
        exec(QStringLiteral("insert into qvytdcallow (y6comp, y6year, y6allow, y6amt) values (?, ?, ?, 10)"), {comp, year, code});
    }
    void dednTotal(const QString& comp, int year, int code)
    {
        // The same for a deduction code.
        exec(QStringLiteral("insert into qvytdcdedn (y7comp, y7year, y7dedn, y7amt) values (?, ?, ?, 10)"), {comp, year, code});
    }
    // The allowance is 1.25 for each type, the value expected in lveallow.
    void leaveType(const QString& comp, const QString& type, const QString& desc, int max)
    {
        exec(QStringLiteral("insert into qvlvetype (l2comp, l2lvetype, l2desc, l2max, l2lveallow) values (?, ?, ?, ?, 1.25)"),
             {comp, type, desc, max});
    }
};

TEST_F(YtdCodeTotals, FirstTotalRowOfTheCompanyUnderTheCallersFilter)
{
    // The other company sorts first.
    allow(7, QStringLiteral("T"), {{"A1DESC", QStringLiteral("Other firm")}}, QStringLiteral("AAA"));
    allow(30, QStringLiteral("T"), {{"A1DESC", QStringLiteral("Shift")}});
    allow(40, QStringLiteral("T"), {{"A1DESC", QStringLiteral("Housing")}});
    dedn(7, QStringLiteral("A"), {}, QStringLiteral("AAA"));
    dedn(50, QStringLiteral("A"), {{"D1DESC", QStringLiteral("Union")}});
    dedn(60, QStringLiteral("A"), {{"D1DESC", QStringLiteral("Pension")}});
    allowTotal(QStringLiteral("AAA"), 2024, 7);
    allowTotal(QStringLiteral("ABC"), 2024, 30);
    allowTotal(QStringLiteral("ABC"), 2024, 40);
    dednTotal(QStringLiteral("AAA"), 2024, 7);
    dednTotal(QStringLiteral("ABC"), 2024, 50);
    dednTotal(QStringLiteral("ABC"), 2024, 60);
    Context& c = ctx();

    // No filter is set: code 30 is expected, as the AAA row that sorts first is skipped.
    f68firstytdcallow();
    EXPECT_EQ(c.allowcode, 30);
    EXPECT_EQ(c.a1desc, QStringLiteral("Shift"));
    f69firstytdcdedn();
    EXPECT_EQ(c.dedncode, 50);
    EXPECT_EQ(c.d1desc, QStringLiteral("Union"));

    Table& d = dm().qvytdcdedntbl;
    // Hides code 50, so 60 becomes the company's first total. The filter must still be on
    // afterwards, since it belongs to the caller.
    d.setFilter(QStringLiteral("y7dedn >= 60"));
    d.setFiltered(true);
    f69firstytdcdedn();
    EXPECT_EQ(c.dedncode, 60);
    EXPECT_EQ(c.d1desc, QStringLiteral("Pension"));
    EXPECT_TRUE(d.filtered());

    // From the current row.
    Table& a = dm().qvytdcallowtbl;
    ASSERT_TRUE(a.locate(QStringLiteral("y6comp;y6year;y6allow"), {QStringLiteral("ABC"), 2024, 40}));
    f67readytdcallow();
    EXPECT_EQ(c.allowcode, 40);
    EXPECT_EQ(c.a1desc, QStringLiteral("Housing"));
    // The filter from above would hide code 50 from the locate.
    d.setFiltered(false);
    ASSERT_TRUE(d.locate(QStringLiteral("y7comp;y7year;y7dedn"), {QStringLiteral("ABC"), 2024, 50}));
    f66readytdcdedn();
    EXPECT_EQ(c.d1desc, QStringLiteral("Union"));

    // A filter that leaves none of the company's rows changes nothing.
    d.setFilter(QStringLiteral("y7comp = 'AAA'"));
    d.setFiltered(true);
    // A marker that no row carries: it stays when no total of the company is found, so callers
    // cannot take dedncode as proof of a find.
    c.dedncode = 99;
    f69firstytdcdedn();
    EXPECT_EQ(c.dedncode, 99);
}

TEST_F(YtdCodeTotals, LocateRemovesTheFilterFirst)
{
    dednTotal(QStringLiteral("ABC"), 2024, 50);
    dednTotal(QStringLiteral("XYZ"), 2023, 51);
    Context& c = ctx();
    Table& d = dm().qvytdcdedntbl;
    // Hides both rows. The 2024/50 case succeeds only if the routine takes the filter off before
    // it searches.
    d.setFilter(QStringLiteral("y7dedn = 1"));
    d.setFiltered(true);
    const struct {
        int year;
        int code;
        const char* found;
    } cases[] = {{2024, 50, "Y"}, {2023, 50, "N"}, {2023, 51, "N"}};
    // Each part of the key counts: 2023/50 has the wrong year for ABC, and 2023/51 exists only for
    // XYZ.
    for (const auto& k : cases) {
        c.viewyear = k.year;
        c.dedncode = k.code;
        f66locateytdcdedn();
        EXPECT_EQ(c.foundflag, QString::fromLatin1(k.found)) << k.year << " " << k.code;
        if (c.foundflag == QStringLiteral("Y")) {
            EXPECT_EQ(d.field("y7dedn").asInteger(), k.code);
            EXPECT_FALSE(d.filtered());
        }
    }
}

TEST_F(YtdCodeTotals, LeaveTypesAndLeaveFlags)
{
    leaveType(QStringLiteral("ABC"), QStringLiteral("LE"), QStringLiteral("Normal"), 30);
    leaveType(QStringLiteral("XYZ"), QStringLiteral("SI"), QStringLiteral("Sick"), 90);
    Context& c = ctx();
    c.lvetype = QStringLiteral("LE");
    d15rdlvetype();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.lvemax, 30);
    EXPECT_EQ(c.lvedesc, QStringLiteral("Normal"));
    EXPECT_DOUBLE_EQ(c.lveallow, 1.25);
    c.lvetype = QStringLiteral("SI");   // another company's type
    d15rdlvetype();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    // A miss leaves the earlier description in place, so foundflag must be checked before lvedesc
    // is used.
    EXPECT_EQ(c.lvedesc, QStringLiteral("Normal"));

    const struct {
        const char* name;
        const char* flag;
    } cases[] = {{"Normal", "N"}, {"Maternity", "M"}, {"Study", "U"}, {"Funeral", "F"}, {"Special", "S"},
                 {"Sick", "I"}, {"sick", "H"}, {"Sick ", "H"}, {"", "H"}, {"Annual", "H"}};
    for (const auto& k : cases) {
        c.lvedesc = QString::fromLatin1(k.name);
        d16leavetype();
        EXPECT_EQ(c.p7flag34, QString::fromLatin1(k.flag)) << "'" << k.name << "'";
    }
}

} // namespace
