// The mining labour return's figures on a real database beside a second company with the same
// employee numbers: an employee counted once when a row of his has a positive gross, every such
// row's gross and employer contributions added, sex and country-of-birth columns, expatriates, the
// current period's month-to-date rows or a range of one tax year; and the figures in the return's
// labels.
#include "returns/stats/mininglabour.h"

#include "support/company.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::stats;

TEST(MiningLabour, CountryColumns)
{
    const struct {
        const char* code;
        int column;
    } cases[] = {{"", 0}, {" ", 0}, {"Y", 0}, {"S", 1}, {"Z", 2}, {"L", 3}, {"M", 4}, {"U", 5}, {"N", 6}, {"Q", -1}, {"x", -1}};
    for (const auto& k : cases) EXPECT_EQ(countryColumn(QString::fromLatin1(k.code)), k.column) << k.code;
}

struct MiningLabourFixture {
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }

    // ABC's employees: 1 male, no personal row (Zimbabwean), three periods with pay; 2 female
    // from R.S.A., a period without gross and one with; 3 sex "X" born where no column is; 4
    // rows of no or negative gross only; 5 "U.K." paid in period 4 only (outside the range) and
    // in the current period. XYZ holds the same numbers with other figures.
    MiningLabourFixture()
    {
        const struct {
            const char *number, *sex, *flag1;
        } staff[] = {{"00001", "M", nullptr}, {"00002", "F", "S"}, {"00003", "X", "Q"}, {"00004", "M", "Y"}, {"00005", "F", "U"}};
        for (const char* comp : {"ABC", "XYZ"})
            for (const auto& s : staff) {
                exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1sex, m1current) values (?, ?, '001', 'N', ?, 'Y')",
                     {QString::fromLatin1(comp), QString::fromLatin1(s.number), QString::fromLatin1(s.sex)});
                if (s.flag1)
                    exec("insert into qvpersonal (p6comp, p6number, p6flag1) values (?, ?, ?)",
                         {QString::fromLatin1(comp), QString::fromLatin1(s.number), QString::fromLatin1(s.flag1)});
            }
        const struct {
            const char* number;
            int period;
            double gross, pension, pension2, medaid, nssa, nec, fun;
        } tran[] = {{"00001", 1, 100, 1, 2, 3, 4, 5, 6}, {"00001", 2, 100, 1, 0, 0, 0, 0, 0}, {"00001", 3, 100.5, 0, 0, 0, 0, 0, 0.25},
                    {"00002", 1, 0, 50, 0, 0, 0, 0, 0},  {"00002", 2, 200, 0, 0, 10, 0, 0, 0}, {"00003", 3, 0.01, 0, 0, 0, 0, 0, 0},
                    {"00004", 1, 0, 9, 9, 9, 9, 9, 9},   {"00004", 2, -5, 1, 1, 1, 1, 1, 1},  {"00005", 4, 700, 7, 0, 0, 0, 0, 0}};
        for (const char* comp : {"ABC", "XYZ"})
            for (const auto& t : tran) {
                const double k = QString::fromLatin1(comp) == "ABC" ? 1 : 1000;
                exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1gross, t1pensionc, t1pension2c, t1medaidc, "
                     "t1nssac, t1necc, t1func) values (?, ?, 2025, ?, '001', ?, ?, ?, ?, ?, ?, ?)",
                     {QString::fromLatin1(comp), QString::fromLatin1(t.number), t.period, t.gross * k, t.pension * k, t.pension2 * k,
                      t.medaid * k, t.nssa * k, t.nec * k, t.fun * k});
            }
        // Another tax year's period 2 for employee 4: not in the range of 2025.
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1gross) values ('ABC', '00004', 2024, 2, '001', 999)");
        // The current period: 1 and 5 paid, 4 with a zero gross; XYZ's 2 paid.
        exec("insert into qvmtd (m3comp, m3number, m3gross, m3pensionc, m3nssac, m3func) values ('ABC', '00001', 300, 10, 2, 1)");
        exec("insert into qvmtd (m3comp, m3number, m3gross, m3pensionc) values ('ABC', '00004', 0, 5)");
        exec("insert into qvmtd (m3comp, m3number, m3gross, m3medaidc, m3necc, m3pension2c) values ('ABC', '00005', 50, 1, 1, 1)");
        exec("insert into qvmtd (m3comp, m3number, m3gross, m3pensionc) values ('XYZ', '00002', 5000, 5)");
    }
};

MiningOptions range(int from, int to)
{
    MiningOptions o;
    o.comp = "ABC";
    o.range = true;
    o.year = 2025;
    o.fromPeriod = from;
    o.toPeriod = to;
    return o;
}

TEST(MiningLabourRun, RangeCountsEachEmployeeOnceAndAddsEveryPaidRow)
{
    MiningLabourFixture f;
    const MiningFigures m = countMiningStaff(f.db(), range(1, 3));
    EXPECT_EQ(m.read, 5);
    EXPECT_EQ(m.total, 3);    // 1, 2 and 3; 4 has no positive gross, 5 is paid outside the range
    EXPECT_EQ(m.male, 2);     // 1 and 3 (any sex but "F")
    EXPECT_EQ(m.female, 1);
    EXPECT_DOUBLE_EQ(double(m.gross), 100 + 100 + 100.5 + 200 + 0.01);
    // Employee 2's contributions of his period without gross are left out; employee 4's too.
    EXPECT_DOUBLE_EQ(double(m.contributions), 21 + 1 + 0.25 + 10);
    const std::array<int, kCountries> countries{1, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(m.countries, countries);
    EXPECT_EQ(m.expatriates(), 2);
}

TEST(MiningLabourRun, RangeEndsAndMasterFilter)
{
    MiningLabourFixture f;
    MiningOptions o = range(4, 4);
    MiningFigures m = countMiningStaff(f.db(), o);
    EXPECT_EQ(m.total, 1);
    EXPECT_EQ(m.countries[5], 1);
    EXPECT_DOUBLE_EQ(double(m.gross), 700);
    o = range(2, 2);
    o.masterFilter = "m1number <> '00002'";
    m = countMiningStaff(f.db(), o);
    EXPECT_EQ(m.read, 4);
    EXPECT_EQ(m.total, 1);    // 1 only: 2 filtered out, 4's negative gross does not count
    EXPECT_DOUBLE_EQ(double(m.gross), 100);
}

TEST(MiningLabourRun, CurrentPeriodWalksTheYearsStaffAndCountsThoseWithAPositiveGross)
{
    MiningLabourFixture f;
    MiningOptions o;
    o.comp = "ABC";
    const MiningFigures m = countMiningStaff(f.db(), o);
    EXPECT_EQ(m.read, 5);
    EXPECT_EQ(m.total, 2);
    EXPECT_EQ(m.male, 1);
    EXPECT_EQ(m.female, 1);
    EXPECT_DOUBLE_EQ(double(m.gross), 350);
    EXPECT_DOUBLE_EQ(double(m.contributions), 13 + 3);
    EXPECT_EQ(m.countries[0], 1);
    EXPECT_EQ(m.countries[5], 1);
    EXPECT_EQ(m.expatriates(), 1);
}

TEST(MiningLabour, FiguresInTheirLabels)
{
    MiningFigures m;
    m.male = 7;
    m.female = 3;
    m.total = 10;
    m.gross = 12345.678L;
    m.contributions = 1000;
    m.countries = {6, 1, 0, 2, 0, 0, 0};
    MiningCaptions c;
    c.company = "Abc Mine";
    Tqvqgminingform form;
    form.build(m, c);
    const struct {
        const char *label, *text;
    } cases[] = {{"qrlamt1", "7"},         {"qrlamt2", "3"},         {"qrlamt3", "10"},        {"qrlamt4", "12,345.68"},
                 {"qrlamt5", "1,000.00"},  {"qrlamt6", "_______"},   {"qrlamt7", "_______"},   {"qrlamt8", "_______"},
                 {"qrlamt9", "13,345.68"}, {"qrlamt10", "_______"},  {"qrlamt11", "4"},        {"qrlamt12", "6"},
                 {"qrlamt15", "1"},        {"qrlamt16", "0"},        {"qrlamt17", "2"},        {"qrlamt18", "0"},
                 {"qrlamt19", "0"},        {"qrlamt13", "0"},        {"qrlamt14", "10"}};
    for (const auto& k : cases) EXPECT_EQ(form.QuickRep1->element(QString::fromLatin1(k.label)).caption, k.text) << k.label;
}

} // namespace
