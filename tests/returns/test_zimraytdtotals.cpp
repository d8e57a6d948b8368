// The Complete YTD Totals' bucket rules and period counts, the layout's semester captions, and the
// duplicate TINs of a company. The runs over a history the pay run made are in the app tests
// (app_payrunytdtotals, app_payrunytdtotalsmixed).
#include "returns/zimra/zimraytdtotals.h"

#include "returns/zimra/zimratins.h"
#include "reports/ytd/ytdtotalslayout.h"

#include "support/company.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::zimra;

struct YtdTotalsFixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }

    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }
};

TEST(ZimraYtdTotals, BucketRules)
{
    struct Case {
        const char *view, *letter, *flag, *type;
        int code;
        bool allowance;
        const char *q91, *q93;
        double amount, rate;
        Buckets expected;
    } cases[] = {
        {"A", "A", "Y", "A", 5, true, "N", "N", 50, 1, {50, 0, 0, 0}},         // one currency: bucket 1
        {"B", "N", "N", "A", 5, true, "N", "N", 80, 1, {80, 0, 0, 0}},       // ZWG-only period
        {"B", "A", "N", "A", 5, true, "Y", "N", 70, 1, {70, 0, 0, 0}},       // US$ period, q1flag91 "Y"
        {"B", "A", "N", "A", 5, true, "N", "N", 70, 1, {0, 0, 0, 70}},       // US$ period: bucket 4
        {"B", "E", "N", "A", 0, true, "N", "N", 1000, 10, {0, 1000, 100, 0}},  // salary converted
        {"B", "E", "N", "A", 5, true, "N", "Y", 500, 4, {0, 500, 125, 0}},   // local-only rule
        {"B", "E", "N", "A", 5, true, "N", "N", 500, 4, {0, 500, 125, 0}},   // a local line at the period's rate
        {"B", "E", "Y", "A", 5, true, "N", "N", 60, 10, {0, 0, 0, 60}},        // US$ line
        {"B", "E", "N", "A", 221, true, "N", "N", 60, 10, {0, 0, 0, 60}},      // above the US$ boundary
        {"B", "C", "J", "A", 5, true, "N", "N", 60, 10, {0, 0, 0, 60}},        // "J" in a "C" period
        {"B", "E", "N", "A", 100, true, "N", "N", 60, 10, {0, 0, 0, 60}},    // code 100
        {"B", "E", "N", "", 100, false, "N", "N", 50, 10, {0, 50, 5, 0}},    // local deduction at the period's rate
        {"B", "E", "Y", "", 111, false, "N", "N", 30, 10, {0, 0, 0, 30}},      // US$ deduction
    };
    for (const auto& c : cases) {
        BucketInput in;
        in.viewMode = c.view;
        in.letter = c.letter;
        in.flag = c.flag;
        in.type = c.type;
        in.code = c.code;
        in.allowance = c.allowance;
        in.q1flag91 = c.q91;
        in.q1flag93 = c.q93;
        in.amount = c.amount;
        in.rate = c.rate;
        const Buckets b = bucketsOf(in);
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(double(b[size_t(i)]), double(c.expected[size_t(i)]))
                << c.view << " " << c.letter << " " << c.flag << " code " << c.code << " bucket " << i + 1;
    }
}

TEST(ZimraYtdTotals, PeriodCounts)
{
    struct Case {
        const char* mode;
        int zwg, usd;
        bool monthly;
        int zwgOnly, mixed;
    } cases[] = {
        {"N", 5, 3, true, 5, 0},  {"A", 5, 3, true, 0, 3},  {"E", 5, 3, true, 5, 3},
        {"E", 26, 26, false, 6, 6}, {"E", 0, 0, false, 0, 0}, {"E", 13, 39, false, 3, 9},
    };
    for (const auto& c : cases) {
        const PeriodCounts p = periodCounts(c.mode, c.zwg, c.usd, c.monthly);
        EXPECT_EQ(p.zwgOnly, c.zwgOnly) << c.mode << c.zwg << "/" << c.usd;
        EXPECT_EQ(p.mixed, c.mixed) << c.mode << c.zwg << "/" << c.usd;
    }
}

// The semester caption of the layout: a year of one semester has none, 2024 names its own.
TEST(ZimraYtdTotals, LayoutSemesterCaptions)
{
    EXPECT_EQ(qv::rep::ytdSemesterCaption(2021, true, 2), "All Semesters");
    EXPECT_EQ(qv::rep::ytdSemesterCaption(2024, true, 2), "Semester 2");
    EXPECT_EQ(qv::rep::ytdSemesterCaption(2024, false, 0), "All Semesters");
}

TEST(ZimraTins, DuplicatesOfThisCompanyOnly)
{
    YtdTotalsFixture f;
    auto emp = [&](const char* comp, const char* number, const char* tin, const char* first, const char* name) {
        // Master rows alone, with the TINs as Personal Details keeps them (empty, missing, twice),
        // and a second company's: two companies in one file, which the take-on run never makes.
        f.exec("insert into qvmaster (m1comp, m1number, m1tinno, m1first, m1name) values (?, ?, ?, ?, ?)",
               {comp, number, tin ? QVariant(tin) : QVariant(), first, name});
    };
    emp("A01", "00001", "2000111111", "Tendai", "Moyo");
    emp("A01", "00002", "2000111111", "Chipo", "Banda");
    emp("A01", "00003", "2000222222", "Joe", "Phiri");
    emp("A01", "00004", "", "Ann", "Dube");
    emp("A01", "00005", "", "Sam", "Ncube");
    emp("A01", "00006", nullptr, "Tom", "Sibanda");
    emp("A01", "00007", nullptr, "Ruth", "Zulu");
    emp("B02", "00001", "2000222222", "Joe", "Phiri");  // the same TIN in another company
    const QStringList lines = duplicateTinLines(f.db(), "A01");
    EXPECT_EQ(lines, QStringList({"TIN: 2000111111 - Chipo Banda", "TIN: 2000111111 - Tendai Moyo"}));
    EXPECT_TRUE(duplicateTinLines(f.db(), "B02").isEmpty());
    EXPECT_EQ(duplicateTinMessage(lines), "Duplicate TIN Numbers found:\n\nTIN: 2000111111 - Chipo Banda\n"
                                          "TIN: 2000111111 - Tendai Moyo\n\nPlease correct these before creating the TaRMS report");
}

} // namespace
