// The set-based statements and counts around a Common Reports run, over company ABC beside a
// company XYZ with the same employee numbers and pay points: the 2024 work amounts filled in ZWG
// by period mode and ZiG mark, the clearing of the range, the print marks, the latest ZIMRA month
// and the year's distinct-employee counts. XYZ's rows are never read or changed.
#include "reports/commonqueries.h"

#include "common/companytest.h"
#include "db/dberror.h"
#include "platform/settings.h"
#include "reports/employeenumbers.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using reporttest::E1;
using reporttest::E2;
using reporttest::E3;
constexpr double D = 2498.7242;   // ZWL per ZWG

long long queryCents(const QVariant& v) { return std::llround(v.toDouble() * 100); }

class CommonQueriesTest : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.viewyear = 2024;
        c.fromperiod = 1;
        c.toperiod = 3;
        c.periodcurrency[1] = QStringLiteral("N");
        c.periodcurrency[2] = QStringLiteral("A");
        c.periodcurrency[3] = QStringLiteral("E");
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            exec(QStringLiteral("insert into qvquest (q1comp, q1seq, q1lastrepno) values (?, '0', 0)"), {comp});
            // By hand: no run of this program pays in ZWL any more, so none writes the ZWL mark.
            // Period 1 paid in ZWL (its company-total row not marked as paid with ZiG), periods 2
            // and 3 with ZiG.
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7zigused) values (?, '999', 2024, 1, 'N')"), {comp});
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7zigused) values (?, '999', 2024, 2, 'Y')"), {comp});
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7zigused) values (?, '999', 2024, 3, 'Y')"), {comp});
            for (int p = 1; p <= 3; ++p)
                exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1netsal, t1allows, t1ben, t1gross, "
                                    "t1dedns, t1odedns, t1paye, t1net, t1rtsalary, t1rtben, t1rtgross, t1nstsalary, t1nstben, "
                                    "t1nstgross, t1salary, t1fune, t1func, t1stamt, t1nststamt, t1pensione, t1pensionc, t1nssae, "
                                    "t1medaide, t1amt1, t1amt7, t1amt16) values (?, ?, 2024, ?, '001', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 5, 5, 5)"),
                     {comp, E1, p, 1000 * D, 10 * D, 3 * D, 20 * D, 4 * D, 1 * D, 6 * D, 30 * D, 700 * D, 2 * D, 9 * D, 40, 1, 3,
                      500 * D, 7 * D, 8 * D, 12 * D, 13, 80 * D, 160 * D, 16 * D, 24 * D});
        }
        dm().ibquorin.commit();
    }

    // A history column of ABC (or `comp`) for employee 1 and a period, as cents.
    long long col(const QString& name, int period, const QString& comp = QStringLiteral("ABC"))
    {
        return queryCents(scalar(QStringLiteral("select ") + name + QStringLiteral(" from qvtran where t1comp = ? and t1number = ? and t1year = 2024 "
                                                                               "and t1period = ?"),
                            {comp, E1, period}));
    }
};

} // namespace

// The sixteen work amounts are cleared over the range only, and only the company's.
TEST_F(CommonQueriesTest, ClearingTakesTheRangeOfThisCompany)
{
    ctx().fromperiod = 2;
    ctx().toperiod = 3;
    n542cleart1amts();
    EXPECT_EQ(col(QStringLiteral("t1amt1"), 1), 500);
    for (int p : {2, 3})
        for (const char* name : {"t1amt1", "t1amt7", "t1amt16"})
            EXPECT_EQ(col(QLatin1String(name), p), 0) << name << p;
    for (int p : {1, 2, 3})
        EXPECT_EQ(col(QStringLiteral("t1amt16"), p, QStringLiteral("XYZ")), 500);
}

// The fill of each report kind, period by period, worked by hand: period 1 (mode "N", paid in ZWL)
// divided by 2498.7242 where the kind's switch allows it, period 2 (mode "A") the US$ amounts
// from the local columns, period 3 (both currencies, paid with ZiG) copies.
TEST_F(CommonQueriesTest, FillsByKindModeAndMark)
{
    struct Cell {
        const char* column;
        int period;
        double value;
    };
    struct Case {
        int reportno;
        int toperiod;
        const char* fundconvert;   // as the screen leaves it (medical aid)
        std::vector<Cell> cells;
    };
    const Case cases[] = {
        // Summary: local amounts in ZWG in period 1 (US$ left at 0), US$ from the local columns and
        // local left at 0 in period 2, the RTGS copies and the US$ columns in period 3.
        {2, 3, "N", {{"t1amt1", 1, 1000}, {"t1amt2", 1, 10}, {"t1amt3", 1, 23}, {"t1amt4", 1, 5}, {"t1amt5", 1, 6}, {"t1amt6", 1, 30},
                     {"t1amt7", 1, 0}, {"t1amt1", 2, 0}, {"t1amt6", 2, 0}, {"t1amt7", 2, 1000 * D}, {"t1amt9", 2, 23 * D},
                     {"t1amt11", 2, 6 * D}, {"t1amt12", 2, 30 * D}, {"t1amt1", 3, 700 * D}, {"t1amt3", 3, 11 * D},
                     {"t1amt7", 3, 40}, {"t1amt9", 3, 4}}},
        // Pension over periods 1 .. 1: the last period paid in ZWL, so period 1 is divided.
        {4, 1, "N", {{"t1amt1", 1, 80}, {"t1amt2", 1, 160}, {"t1amt3", 1, 500}}},
        // Pension over periods 1 .. 3: the last period paid with ZiG, and period 1 divided all the
        // same (a range over the changeover is printed in ZWG); period 3 copied.
        {10, 3, "N", {{"t1amt1", 1, 80}, {"t1amt3", 3, 500 * D}}},
        // Funeral: always divided where the period allows; never in a US$-only period.
        {25, 3, "N", {{"t1amt1", 1, 500}, {"t1amt2", 1, 7}, {"t1amt3", 1, 8}, {"t1amt2", 2, 7 * D}, {"t1amt3", 3, 8 * D}}},
        // Pension and NSSA: the NSSA amounts overwrite t1amt4 and t1amt5, both divided in period 1.
        {91, 2, "N", {{"t1amt1", 1, 80}, {"t1amt4", 1, 16}, {"t1amt4", 2, 16 * D}}},
        // Medical aid with the switch the screen left.
        {93, 2, "Y", {{"t1amt1", 1, 24}, {"t1amt1", 2, 24 * D}}},
        {93, 2, "N", {{"t1amt1", 1, 24 * D}}},
        // Short time: the local amount divided, the US$ amount never.
        {96, 3, "N", {{"t1amt2", 1, 12}, {"t1amt3", 1, 13}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("report %1 to %2 switch %3").arg(k.reportno).arg(k.toperiod).arg(QLatin1String(k.fundconvert)).toStdString());
        Context& c = ctx();
        c.reportno = k.reportno;
        c.fromperiod = 1;
        c.toperiod = 3;
        n542cleart1amts();
        c.toperiod = k.toperiod;
        convertSwitches() = ConvertSwitches{};
        convertSwitches().fundconvert = QLatin1String(k.fundconvert);
        n545convertrtgs();
        for (const Cell& cell : k.cells)
            EXPECT_EQ(col(QLatin1String(cell.column), cell.period), std::llround(cell.value * 100)) << cell.column << " " << cell.period;
        // The report number is recorded in the company's settings; the other company is untouched.
        EXPECT_EQ(scalar(QStringLiteral("select q1lastrepno from qvquest where q1comp = 'ABC'")).toInt(), k.reportno);
        EXPECT_EQ(scalar(QStringLiteral("select q1lastrepno from qvquest where q1comp = 'XYZ'")).toInt(), 0);
        for (int p : {1, 2, 3}) {
            EXPECT_EQ(col(QStringLiteral("t1amt1"), p, QStringLiteral("XYZ")), 500);
            EXPECT_EQ(col(QStringLiteral("t1amt7"), p, QStringLiteral("XYZ")), 500);
        }
    }
    // Outside 2024 nothing is divided.
    ctx().viewyear = 2025;
    exec(QStringLiteral("update qvtran set t1year = 2025 where t1comp = 'ABC'"));
    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7zigused) values ('ABC', '999', 2025, 1, 'Y')"));
    ctx().reportno = 25;
    ctx().toperiod = 1;
    n545convertrtgs();
    EXPECT_EQ(queryCents(scalar(QStringLiteral("select t1amt2 from qvtran where t1comp = 'ABC' and t1number = ? and t1period = 1"), {E1})),
              std::llround(7 * D * 100));
}

// The single-column fills of one period: the medical-aid copy only in periods paid in both
// currencies, the two-column fill (the second column kept in US$ for the short-time report), and
// a column name that is not a name refused with nothing changed. XYZ's rows keep their 5.
TEST_F(CommonQueriesTest, SingleColumnFillsOfOnePeriod)
{
    // n555zigmedaid: period 1 mode "N", 2 "A", 3 "E".
    for (int p = 1; p <= 3; ++p) {
        ctx().viewperiod = p;
        n555zigmedaid(QStringLiteral("t1amt1"), QStringLiteral("t1medaide"));
    }
    EXPECT_EQ(col(QStringLiteral("t1amt1"), 1), 0);
    EXPECT_EQ(col(QStringLiteral("t1amt1"), 2), 0);
    EXPECT_EQ(col(QStringLiteral("t1amt1"), 3), std::llround(24 * D * 100));
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(col(QStringLiteral("t1amt1"), p, QStringLiteral("XYZ")), 500);

    // n556converttwo in period 1 (paid in ZWL, 2024) paid in both currencies.
    ctx().periodcurrency[1] = QStringLiteral("E");
    ctx().viewperiod = 1;
    struct Case {
        int reportno;
        long long amt1, amt2;   // cents
    };
    const Case cases[] = {
        {96, 1200, std::llround(500 * D * 100)},   // t1stamt / D; the second column copied
        {25, 1200, 50000},                         // both divided
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reportno);
        ctx().reportno = k.reportno;
        n556converttwo(QStringLiteral("t1stamt"), QStringLiteral("t1salary"));
        EXPECT_EQ(col(QStringLiteral("t1amt1"), 1), k.amt1);
        EXPECT_EQ(col(QStringLiteral("t1amt2"), 1), k.amt2);
        EXPECT_EQ(col(QStringLiteral("t1amt1"), 1, QStringLiteral("XYZ")), 500);
    }
    // Outside 2024 nothing is divided.
    ctx().viewyear = 2025;
    exec(QStringLiteral("update qvtran set t1year = 2025 where t1period = 1"));
    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7zigused) values ('ABC', '999', 2025, 1, 'Y')"));
    n547just(QStringLiteral("t1amt3"), QStringLiteral("t1salary"), QStringLiteral("Y"));
    EXPECT_EQ(queryCents(scalar(QStringLiteral("select t1amt3 from qvtran where t1comp = 'ABC' and t1number = ? and t1period = 1"), {E1})),
              std::llround(500 * D * 100));

    const QString before = scalar(QStringLiteral("select list(t1amt1 || '/' || t1amt2, ';') from qvtran")).toString();
    EXPECT_THROW(n547just(QStringLiteral("t1amt1 = 0, t1net"), QStringLiteral("t1salary"), QStringLiteral("N")), DbError);
    EXPECT_THROW(n555zigmedaid(QStringLiteral("t1amt1"), QStringLiteral("(select 1 from rdb$database)")), DbError);
    EXPECT_THROW(n556converttwo(QStringLiteral("t1stamt"), QStringLiteral("t1nststamt;")), DbError);
    EXPECT_EQ(scalar(QStringLiteral("select list(t1amt1 || '/' || t1amt2, ';') from qvtran")).toString(), before);
}

// The report number is recorded in the company's settings row only; without one nothing changes.
TEST_F(CommonQueriesTest, LastReportNumberOfThisCompany)
{
    n544lastrepno(7);
    EXPECT_EQ(scalar(QStringLiteral("select q1lastrepno from qvquest where q1comp = 'ABC'")).toInt(), 7);
    EXPECT_EQ(scalar(QStringLiteral("select q1lastrepno from qvquest where q1comp = 'XYZ'")).toInt(), 0);
    EXPECT_EQ(ctx().q1lastrepno, 7);
    exec(QStringLiteral("delete from qvquest where q1comp = 'ABC'"));
    n544lastrepno(9);
    EXPECT_EQ(ctx().q1lastrepno, 7);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvquest where q1comp = 'ABC'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select q1lastrepno from qvquest where q1comp = 'XYZ'")).toInt(), 0);
}

// The work amounts of one history row of the company.
TEST_F(CommonQueriesTest, ReadsTheWorkAmountsOfTheRow)
{
    exec(QStringLiteral("update qvtran set t1amt3 = 12.5 where t1comp = 'ABC' and t1period = 2"));
    const TranAmts a = n592rdtranamts(E1, 2);
    EXPECT_EQ(a[1], 5);
    EXPECT_EQ(a[3], 12.5L);
    EXPECT_EQ(a[16], 5);
    EXPECT_EQ(n592rdtranamts(E2, 2)[1], 0);
}

// The print marks of pay masters, cost centres and pay points: this company's only.
TEST_F(CommonQueriesTest, MarksAreThisCompanys)
{
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid, p5cost, p5current) values (?, '001', ?, 'M', 'Y', 'C1', 'Y')"),
             {comp, E1});
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid, p5cost, p5current) values (?, '001', ?, 'M', 'Y', 'C2', 'N')"),
             {comp, E2});
        for (const char* cost : {"C1", "C2", "C3"})
            exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1print) values (?, ?, 'Q')"), {comp, QLatin1String(cost)});
    }
    n490resetfmedaid();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'N'")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'XYZ' and p5fmedaid = 'Y'")).toInt(), 2);
    // XYZ's current pay master names C2 too: ABC's C2 stays unmarked.
    exec(QStringLiteral("update qvpmaster set p5current = 'Y' where p5comp = 'XYZ'"));
    n448costsused();
    auto mark = [&](const char* comp, const char* cost) {
        return scalar(QStringLiteral("select c1print from qvcost where c1comp = ? and c1cost = ?"), {QLatin1String(comp), QLatin1String(cost)})
            .toString()
            .trimmed();
    };
    EXPECT_EQ(mark("ABC", "C1"), QStringLiteral("Y"));
    EXPECT_EQ(mark("ABC", "C2"), QStringLiteral("N"));
    EXPECT_EQ(mark("ABC", "C3"), QStringLiteral("N"));
    EXPECT_EQ(mark("XYZ", "C1"), QStringLiteral("Q"));
}

// Pay points with staff not ended before the year before the viewed year are printed; one whose
// staff all ended earlier is not; the other company's staff never count.
TEST_F(CommonQueriesTest, PayPointsStillInUse)
{
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
        for (const char* ppt : {"001", "002", "003", "999"})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1print) values (?, ?, 'P', 'N')"), {comp, QLatin1String(ppt)});
    struct Emp {
        const char* comp;
        const char* number;
        const char* ppt;
        int endyr;
    };
    const Emp emps[] = {{"ABC", "    1", "001", 0},    {"ABC", "    2", "002", 2022}, {"ABC", "    3", "002", 2023},
                        {"XYZ", "    1", "003", 0},    {"XYZ", "    2", "002", 2024}};
    for (const Emp& e : emps)
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1endyr) values (?, ?, ?, 'M', ?)"),
             {QLatin1String(e.comp), QLatin1String(e.number), QLatin1String(e.ppt), e.endyr});
    auto printed = [&](const char* comp, const char* ppt) {
        return scalar(QStringLiteral("select p1print from qvppt where p1comp = ? and p1ppt = ?"), {QLatin1String(comp), QLatin1String(ppt)})
            .toString()
            .trimmed();
    };
    // Only ended staff (2023 is not after 2023) and staff who never ended: no pay point "in use".
    EXPECT_FALSE(n601pptsused());
    EXPECT_EQ(printed("ABC", "001"), QStringLiteral("Y"));
    EXPECT_EQ(printed("ABC", "002"), QStringLiteral("N"));
    EXPECT_EQ(printed("ABC", "003"), QStringLiteral("N"));
    EXPECT_EQ(printed("XYZ", "003"), QStringLiteral("N"));
    exec(QStringLiteral("update qvmaster set m1endyr = 2024 where m1comp = 'ABC' and m1number = '    3'"));
    EXPECT_TRUE(n601pptsused());
    EXPECT_EQ(printed("ABC", "002"), QStringLiteral("Y"));
}

// The latest month with imported ZIMRA figures, counting down from the month after the updates.
TEST_F(CommonQueriesTest, LatestZimraMonth)
{
    Context& c = ctx();
    c.yearupdates = 3;
    c.p7flag87 = QStringLiteral("Y");
    ZimraMonth z = n484anyzimra();
    EXPECT_EQ(z.found, QStringLiteral("N"));
    EXPECT_EQ(z.raw, 0);
    EXPECT_EQ(z.month, 1);
    EXPECT_EQ(c.toperiod, 1);
    // The other company's figures of month 4 are not this company's.
    exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month) values ('XYZ', ?, 2024, 4)"), {E1});
    exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month) values ('ABC', ?, 2024, 2)"), {E1});
    exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month) values ('ABC', ?, 2023, 3)"), {E1});
    z = n484anyzimra();
    EXPECT_EQ(z.found, QStringLiteral("2"));
    EXPECT_EQ(z.month, 2);
    EXPECT_EQ(c.toperiod, 2);
    // Report 158 before pay generation starts at the last update: month 5 is not looked at.
    exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month) values ('ABC', ?, 2024, 4)"), {E1});
    c.reportno = 158;
    c.p7flag87 = QStringLiteral("N");
    EXPECT_EQ(n484anyzimra().month, 2);
    c.p7flag87 = QStringLiteral("Y");
    EXPECT_EQ(n484anyzimra().month, 4);
}

// The year's distinct employees per pay point and in all (an employee who moved counts once in
// all), and per allowance and deduction code, in or out of a pay-point range.
TEST_F(CommonQueriesTest, DistinctEmployeeCounts)
{
    Context& c = ctx();
    c.fromperiod = 1;
    c.toperiod = 3;
    // Employee 1 at pay point 001 in periods 1-3; employee 2 at 001 then 002; employee 3 at 002
    // in period 4 only (outside the range).
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt) values ('ABC', ?, 2024, 1, '001')"), {E2});
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt) values ('ABC', ?, 2024, 2, '002')"), {E2});
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt) values ('ABC', ?, 2024, 4, '002')"), {E3});
    c.pptcount = 3;
    c.ppttable[1].pptcode = QStringLiteral("001");
    c.ppttable[2].pptcode = QStringLiteral("002");
    c.ppttable[3].pptcode = QStringLiteral("003");
    c.ppttable[3].pptytdstaff = 9;
    n531countytdstaff();
    EXPECT_EQ(c.ppttable[1].pptytdstaff, 2);
    EXPECT_EQ(c.ppttable[2].pptytdstaff, 1);
    EXPECT_EQ(c.ppttable[3].pptytdstaff, 0);
    EXPECT_EQ(c.ppttable[4].pptytdstaff, 2);

    struct Row {
        const char* comp;
        const char* number;
        int period;
        const char* ppt;
        int code;
    };
    const Row rows[] = {{"ABC", "    1", 1, "001", 7}, {"ABC", "    1", 2, "001", 7}, {"ABC", "    2", 1, "002", 7},
                        {"ABC", "    3", 4, "001", 7}, {"ABC", "    3", 1, "001", 9}, {"XYZ", "    4", 1, "001", 7}};
    int seq = 0;
    for (const Row& r : rows) {
        ++seq;
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1ppt, y1allow) values (?, ?, 2024, ?, ?, ?, ?)"),
             {QLatin1String(r.comp), QLatin1String(r.number), r.period, seq, QLatin1String(r.ppt), r.code});
        exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2ppt, y2dedn) values (?, ?, 2024, ?, ?, ?, ?)"),
             {QLatin1String(r.comp), QLatin1String(r.number), r.period, seq, QLatin1String(r.ppt), r.code});
    }
    c.fromppt = QStringLiteral("001");
    c.toppt = QStringLiteral("001");
    for (const bool partial : {false, true}) {
        const std::map<int, int> want{{7, partial ? 1 : 2}, {9, 1}, {11, 0}};
        EXPECT_EQ(n533ytdallowances({7, 9, 11}, partial), want) << partial;
        EXPECT_EQ(n534ytddedns({7, 9, 11}, partial), want) << partial;
    }
}

// The ZWL mark of a 2024 period, the one the restating of every report reads: a company-total row
// not marked as paid with ZiG (c7zigused "N" or empty) is still in ZWL, one marked "Y" in ZWG; the
// first three periods without a row are in ZWL, a later one is unknown; a company kept on ZWL for
// its first three periods is in ZWL there whatever its rows say; no period of 2025 is in ZWL.
TEST_F(CommonQueriesTest, TheZwlMarkOfAPeriod)
{
    exec(QStringLiteral("delete from qvcotots"));
    struct Row {
        int year, period;
        const char* zigused;   // nullptr: stored null
    };
    // Marks by hand: the ZWL mark ("N") and a row from before the column (null) are written by no
    // run of this program.
    for (const Row& r : {Row{2024, 1, "Y"}, Row{2024, 2, "N"}, Row{2024, 4, nullptr}, Row{2024, 5, "Y"}, Row{2025, 1, "N"}})
        exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7zigused) values ('ABC', '999', ?, ?, ?)"),
             {r.year, r.period, r.zigused ? QVariant(QString::fromLatin1(r.zigused)) : QVariant(QMetaType::fromType<QString>())});
    dm().ibquorin.commit();
    struct Case {
        int year, period;
        bool keptOnZwl;
        const char* mark;
    };
    const Case cases[] = {
        {2024, 1, false, "N"}, {2024, 2, false, "Y"}, {2024, 3, false, "Y"}, {2024, 4, false, "Y"}, {2024, 5, false, "N"},
        {2024, 6, false, "X"}, {2024, 1, true, "Y"},  {2024, 5, true, "N"},  {2025, 1, false, "N"}, {2025, 2, false, "X"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2 %3").arg(k.year).arg(k.period).arg(k.keptOnZwl).toStdString());
        setSetting(QStringLiteral("Clients/PreZigCompanies"), k.keptOnZwl ? QStringLiteral("xyz, abc") : QString());
        ctx().viewyear = k.year;
        EXPECT_EQ(periodZigMark(k.period), QLatin1String(k.mark));
    }
    setSetting(QStringLiteral("Clients/PreZigCompanies"), QString());
    // The periods restated: those in ZWL not paid in US$ only (period 2 is, in this fixture).
    ctx().viewyear = 2024;
    ctx().periodcurrency[4] = QStringLiteral("N");
    ctx().periodcurrency[5] = QStringLiteral("N");
    EXPECT_EQ(zwlPeriods2024(1, 6), (std::vector<int>{3, 4}));
    // A summed term restates those periods only; outside 2024 none.
    EXPECT_EQ(zwgTerm(QStringLiteral("t1salary"), {3, 4}),
              QStringLiteral("case when t1period in (3,4) then cast((coalesce(t1salary, 0) / 2498.7242) as numeric (10,2)) else coalesce(t1salary, 0) end"));
    EXPECT_EQ(zwgTerm(QStringLiteral("t1salary"), {}), QStringLiteral("coalesce(t1salary, 0)"));
    EXPECT_THROW(zwgTerm(QStringLiteral("t1salary) from rdb$database --"), {1}), DbError);
    ctx().viewyear = 2025;
    EXPECT_TRUE(zwlPeriods2024(1, 6).empty());
}
