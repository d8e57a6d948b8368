// The mining labour return's country columns and the figures in the return's labels. The counts
// over a history the pay run made are in the app tests (app_payrunmininglabour).
#include "returns/stats/mininglabour.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::stats;

// Blank, a single space and "Y" share column 0, six letters take columns 1 to 6, and a code
// outside the list gives -1, which a caller must not use as an index.
TEST(MiningLabour, CountryColumns)
{
    const struct {
        const char* code;
        int column;
    } cases[] = {{"", 0}, {" ", 0}, {"Y", 0}, {"S", 1}, {"Z", 2}, {"L", 3}, {"M", 4}, {"U", 5}, {"N", 6}, {"Q", -1}, {"x", -1}};
    for (const auto& k : cases) EXPECT_EQ(countryColumn(QString::fromLatin1(k.code)), k.column) << k.code;
}

TEST(MiningLabour, FiguresInTheirLabels)
{
    MiningFigures m;
    m.male = 7;
    m.female = 3;
    m.total = 10;
    m.gross = 12345.678L;
    m.contributions = 1000;
    // The seven columns add up to 9 while the total is 10. qrlamt11 is therefore expected as 10 -
    // 6 = 4, not as the 1 + 2 = 3 of the other columns.
    m.countries = {6, 1, 0, 2, 0, 0, 0};
    MiningCaptions c;
    c.company = "Abc Mine";
    Tqvqgminingform form;
    // Gross is rounded for print, 12345.678 to "12,345.68", and qrlamt9 is gross plus
    // contributions. Four labels must read as underscores, not as zero.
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
