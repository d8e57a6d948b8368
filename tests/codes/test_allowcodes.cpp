// Allowance codes: the load into the per-code tables with the repairs it makes to stored rows,
// the back-pay pairs, reading one code into the current-allowance record, the filters, the writer
// and the lighter load, on a company database beside another company's rows.
#include "codes/allowcodes.h"
#include "codes/systemcodes.h"
#include "common/codereads.h"

#include "codes/coderows.h"

#include <gtest/gtest.h>

namespace {

using codetest::CodeTest;
using namespace qv;

class AllowCodes : public CodeTest {};

// The test inserts no allowance rows of its own, so the texts found after the load are those of
// the built-in codes.
TEST_F(AllowCodes, OnlyBuiltInCodesLoadTheirOwnEntries)
{
    f48storeallows();
    const Context& c = ctx();
    for (int code = 1; code <= 420; ++code) {
        // 93 to 111 are 19 codes, less the four from 96 to 99, plus 80: 16 codes must have a text
        // and the other 404 must have none.
        const bool loaded = code == 80 || (code >= 93 && code <= 111 && code != 96 && code != 97 && code != 98 && code != 99);
        EXPECT_EQ(c.allowcodetext[size_t(code)].isEmpty(), !loaded) << code;
    }
    EXPECT_EQ(c.allowshort[102], QStringLiteral("US$ Rounddow"));
    EXPECT_EQ(c.allowtypes[95], QStringLiteral("N"));   // built in as "T", loaded as non-taxable
    // The change of type must reach the stored row as well as the loaded table.
    EXPECT_EQ(allowValue(95, "a1type"), QStringLiteral("N"));
    EXPECT_EQ(c.allowtypes[105], QStringLiteral("B"));
    EXPECT_EQ(c.allowusd[105], QStringLiteral("N"));
    EXPECT_EQ(c.allowusd[100], QStringLiteral("Y"));
    EXPECT_EQ(c.allowusd[104], QStringLiteral("N"));
    EXPECT_EQ(c.allowtypes[408], QStringLiteral("T"));   // total lines stay out of the tables
    // Names the company whose codes the tables hold; the filter test below expects it empty once
    // b146allowancetype has reused them.
    EXPECT_EQ(c.allowtablescomp, QStringLiteral("ABC"));
    // The load must leave the shared table unfiltered for whoever uses it next.
    EXPECT_FALSE(dm().qvallowtbl.filtered());
}

TEST_F(AllowCodes, LoadRepairsStoredRows)
{
    // The rows below are stored in states that the load changes or passes over in a particular
    // way, one case to a code. They must all be in place before the load, since some results
    // depend on another code's row.
    Context& c = ctx();
    // The year decides the A1ALLXMAS result for code 42, and the name on the next line is what
    // code 90 takes as its short name in place of "Allow 90".
    c.viewyear = 2021;
    c.c2performname = QStringLiteral("Perf Bonus");
    // Type "T" at rate 1.0 comes out as "O" at 1.5.
    allow(1, QStringLiteral("T"), {{"A1BIGRATE", 1.0}});
    // 230 is 10 + 220, the back-pay partner of code 10. The two are stored with different regular
    // flags to show which one gives way.
    allow(10, QStringLiteral("T"), {{"A1REG", QStringLiteral("N")}});
    allow(230, QStringLiteral("T"), {{"A1REG", QStringLiteral("Y")}});
    allow(40, QStringLiteral("S"), {{"A1REG", QStringLiteral("Y")}});
    allow(41, QStringLiteral("D"), {{"A1BIGRATE", 7.5}});
    allow(42, QStringLiteral("X"), {{"A1BIGRATE", 9.0}, {"A1ALLXMAS", QStringLiteral("Y")}});
    // A stored leave type is kept, while code 41, stored without one, is loaded as "LE".
    allow(43, QStringLiteral("L"), {{"A1LVETYPE", QStringLiteral("SI")}});
    allow(90, QStringLiteral("T"));
    // 91 is the service allowance code set in SetUp; its stored rate of 3.0 must load as 0.
    allow(91, QStringLiteral("T"), {{"A1BIGRATE", 3.0}});
    allow(99, QStringLiteral("Z"));
    allow(105, QStringLiteral("T"), {{"A1REG", QStringLiteral("N")}});
    allow(95, QStringLiteral("T"), {{"A1NSTFLAG", QStringLiteral("N")}});
    allow(0, QStringLiteral("T"), {{"A1SHORT", QStringLiteral("Net")}});
    f48storeallows();

    // Repairs are looked for in two places, the stored row and the context tables, because later
    // routines may read either.
    EXPECT_EQ(allowValue(1, "a1type"), QStringLiteral("O"));
    EXPECT_DOUBLE_EQ(allowValue(1, "a1bigrate").toDouble(), 1.5);
    EXPECT_EQ(c.allowtypes[1], QStringLiteral("O"));
    EXPECT_DOUBLE_EQ(c.allowrate[1], 1.5);
    EXPECT_EQ(allowValue(230, "a1reg"), QStringLiteral("N"));   // follows code 10
    EXPECT_EQ(c.allowreg[230], QStringLiteral("N"));
    EXPECT_EQ(allowValue(40, "a1reg"), QStringLiteral("N"));    // severance pay is never regular
    EXPECT_DOUBLE_EQ(c.allowrate[41], 7.5);
    EXPECT_DOUBLE_EQ(c.allowrate[42], 0);                        // a bonus carries no rate
    EXPECT_EQ(c.allowlvetype[43], QStringLiteral("SI"));
    EXPECT_EQ(c.allowlvetype[41], QStringLiteral("LE"));
    EXPECT_EQ(c.allowshort[90], QStringLiteral("Perf Bonus"));
    EXPECT_DOUBLE_EQ(c.allowrate[91], 0);
    EXPECT_EQ(allowValue(99, "a1type"), QStringLiteral("N"));
    EXPECT_EQ(allowValue(42, "a1allxmas"), QStringLiteral("N"));   // tax year 2021
    EXPECT_EQ(allowValue(0, "a1short"), QStringLiteral("Net Salary"));
    EXPECT_EQ(allowValue(0, "a1desc"), QStringLiteral("Net Salary"));
    // 95 in currency mode "E": non-taxable, US$, 100 per cent.
    EXPECT_EQ(allowValue(95, "a1type"), QStringLiteral("N"));
    EXPECT_EQ(allowValue(95, "a1nstflag"), QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(allowValue(95, "a1nstpcent").toDouble(), 100);
    EXPECT_DOUBLE_EQ(c.allowusdpcent[95], 100);
    // 105: the first load makes it a benefit and keeps the flag, the next makes it regular.
    EXPECT_EQ(allowValue(105, "a1type"), QStringLiteral("B"));
    EXPECT_EQ(allowValue(105, "a1reg"), QStringLiteral("N"));
    // The checks on both sides of this call depend on its place: the first load turns type "T"
    // into "B" and leaves "N", and only a load that starts from "B" sets the regular flag to "Y".
    f48storeallows();
    EXPECT_EQ(allowValue(105, "a1reg"), QStringLiteral("Y"));
    EXPECT_EQ(c.allowreg[105], QStringLiteral("Y"));
}

TEST_F(AllowCodes, UsdFlagsOfTheLoad)
{
    // One load of a single row: three settings, the code with its type and stored US$ flag, and
    // the flag expected afterwards. That last value is checked in the context table and in the
    // row, so the load has to write its decision back.
    struct Case {
        const char* p7flag122;
        const char* periodmode;
        const char* q1flag34;
        int code;
        const char* type;
        const char* stored;
        const char* loaded;
    } cases[] = {
        {"A", "A", "N", 30, "T", "", "N"},      // empty stays "N" in the load
        {"A", "A", "N", 31, "T", "B", "Y"},     // "B" in a US$ company
        {"E", "E", "N", 32, "T", "B", "B"},
        {"N", "N", "N", 33, "T", "Y", "N"},     // local currency only
        {"E", "E", "U", 8, "T", "N", "Y"},      // code 8 follows the split setting
        {"E", "E", "N", 8, "T", "Y", "N"},
        {"E", "A", "U", 8, "T", "N", "N"},      // not in a single-currency period
        {"E", "E", "N", 34, "O", "N", "N"},     // no split switch of another company is read
        {"A", "A", "N", 102, "N", "N", "Y"},
    };
    for (const Case& k : cases) {
        // Code 8 comes up three times, so the rows of the case before must go.
        exec(QStringLiteral("delete from qvallow"));
        // The delete went past the table object; closing it makes the next load read the rows
        // afresh.
        dm().qvallowtbl.close();
        Context& c = ctx();
        c.p7flag122 = QString::fromLatin1(k.p7flag122);
        c.periodmode = QString::fromLatin1(k.periodmode);
        c.q1flag34 = QString::fromLatin1(k.q1flag34);
        allow(k.code, QString::fromLatin1(k.type), {{"A1NSTFLAG", QString::fromLatin1(k.stored)}});
        f48storeallows();
        EXPECT_EQ(c.allowusd[size_t(k.code)], QString::fromLatin1(k.loaded)) << k.code << " " << k.stored;
        EXPECT_EQ(allowValue(k.code, "a1nstflag"), QString::fromLatin1(k.loaded)) << k.code;
    }
}

TEST_F(AllowCodes, EveryBackpayPairHasASlot)
{
    // Every ordinary code 1-180 in use with US$ flag "B" gives two pairs: far more than a hundred.
    Context& c = ctx();
    c.q1servallowcode = 91;
    for (int code = 1; code <= 180; ++code) {
        if (code == 80 || (code >= 93 && code <= 111))
            continue;   // built in
        // Back-pay code 0 means that a code is paid back under its own number, as the expected
        // pairs below assume. Only 91 names another code, 5.
        allow(code, QStringLiteral("T"), {{"A1NSTFLAG", QStringLiteral("B")}, {"A1BACKPAYCODE", code == 91 ? 5 : 0}});
    }
    // Set before the load, as the expected pairs count all the codes as in use.
    for (int code = 1; code <= 219; ++code)
        c.allowused[size_t(code)] = QStringLiteral("Y");
    f48storeallows();

    // The pairs are worked out here from the loaded texts and flags. With flag "B", code 7 gives
    // (7, 7) and (227, 227), while 91 gives only (311, 225), that is 91 + 220 and 5 + 220.
    std::set<std::pair<int, int>> expected;
    for (int code = 1; code <= 180; ++code) {
        // Codes without a text, 96 to 99 among them, were not loaded and have no pair.
        if (c.allowcodetext[size_t(code)].isEmpty())
            continue;
        const int back = code == 91 ? 5 : code;
        if (code != 91)   // the service allowance's own pair goes to servbackpaycode
            expected.insert({code, back});
        if (c.allowusd[size_t(code)] == QStringLiteral("B"))
            expected.insert({code + 220, back + 220});
    }
    std::set<std::pair<int, int>> got;
    // Slots are numbered from 1 up to and including backpaycount.
    for (int slot = 1; slot <= c.backpaycount; ++slot)
        got.insert({c.backpayfrom[size_t(slot)], c.backpayto[size_t(slot)]});
    // Keeps the test meaningful: 160 codes are inserted, 159 of them with up to two pairs and 91
    // with one, so up to 319 come from them alone.
    EXPECT_GT(expected.size(), 300u);
    // The count is compared apart from the set, since a pair stored twice would vanish in the set
    // but still raise the count.
    EXPECT_EQ(c.backpaycount, int(expected.size()));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(c.servbackpaycode, 5);   // the service allowance's goes to its own place
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(AllowCodes, AnotherCompanyIsUntouched)
{
    // Codes 1 and 0 are stored in the very states that LoadRepairsStoredRows sees changed for ABC,
    // so an update without a company condition would show here.
    allow(1, QStringLiteral("T"), {{"A1BIGRATE", 1.0}}, QStringLiteral("XYZ"));
    allow(0, QStringLiteral("T"), {{"A1SHORT", QStringLiteral("Net")}}, QStringLiteral("XYZ"));
    // ABC has no code 50, so a text or rate found for it after the load could only have come from
    // XYZ's row.
    allow(50, QStringLiteral("D"), {{"A1BIGRATE", 4.0}}, QStringLiteral("XYZ"));
    f48storeallows();
    EXPECT_EQ(allowValue(1, "a1type", QStringLiteral("XYZ")), QStringLiteral("T"));
    EXPECT_EQ(allowValue(0, "a1short", QStringLiteral("XYZ")), QStringLiteral("Net"));
    // The exact set also shows that no built-in codes were added to XYZ.
    EXPECT_EQ(allowCodes(QStringLiteral("XYZ")), (std::set<int>{0, 1, 50}));
    EXPECT_TRUE(ctx().allowcodetext[50].isEmpty());
    EXPECT_DOUBLE_EQ(ctx().allowrate[50], 0);

    // The lighter load fills a map keyed by code. A code of another company must be absent from it
    // altogether, not merely present with an empty flag.
    f55storeusdflags();
    EXPECT_FALSE(ctx().allowusdflags.contains(50));
    EXPECT_EQ(ctx().allowusdflags.value(100), QStringLiteral("Y"));
}

TEST_F(AllowCodes, ReadingOneCodeIntoTheRecord)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("A");
    c.periodmode = QStringLiteral("A");
    c.viewyear = 2020;
    // Code 12 is stored as "T"; reading it must give type "P" in the record and also store that
    // type with its caption.
    allow(12, QStringLiteral("T"));
    // The empty flags show what the read puts in their place. With both modes "A" an empty US$
    // flag becomes "Y" here, whereas the full load turns it into "N".
    allow(30, QStringLiteral("X"), {{"A1NSTFLAG", QString()}, {"A1BIGRATE", 6.0}, {"A1ALLXMAS", QString()},
                                    {"A1REG", QStringLiteral("N")}, {"A1RDESC", QStringLiteral("Yes")}});
    // The routines take the code from the context and not as an argument, so it has to be set
    // before each call.
    c.allowcode = 12;
    e88readallow();
    EXPECT_EQ(c.a1type, QStringLiteral("P"));
    EXPECT_EQ(allowValue(12, "a1type"), QStringLiteral("P"));
    EXPECT_EQ(allowValue(12, "a1tdesc"), QStringLiteral("Back Pay"));

    c.allowcode = 30;
    e88readallow();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.usdflag, QStringLiteral("Y"));   // US$ period of a US$ company
    EXPECT_DOUBLE_EQ(c.usdpcent, 100);
    EXPECT_EQ(c.xmasflag, QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(c.a1bigrate, 0);
    EXPECT_DOUBLE_EQ(allowValue(30, "a1bigrate").toDouble(), 0);
    // The description is brought into line with the flag: "N" was stored beside "Yes".
    EXPECT_EQ(allowValue(30, "a1rdesc"), QStringLiteral("No"));
    EXPECT_EQ(c.graderate, QStringLiteral("F"));
    EXPECT_EQ(c.bentype, QStringLiteral("S"));
    EXPECT_EQ(c.a1lvetype, QStringLiteral("LE"));

    // No row exists for 31. A failed read must replace what code 30 left in the record, both the
    // found flag and the description.
    c.allowcode = 31;
    f52read1allow();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    EXPECT_EQ(c.a1desc, QStringLiteral("notfound"));
}

TEST_F(AllowCodes, FiltersKeepToTheCompanyAndTheirRanges)
{
    // The codes lie inside, between and beyond the ranges of the three filters, so that each
    // filter leaves a different set.
    for (int code : {5, 91, 92, 93, 96, 121, 181, 221, 408, 411, 412})
        allow(code, QStringLiteral("T"));
    allow(6, QStringLiteral("T"), {}, QStringLiteral("XYZ"));
    // Walks the shared table with whatever filter is on it at that moment, so it must be called
    // straight after the routine being tested. It leaves the table at its end.
    auto listed = [] {
        std::set<int> out;
        Table& t = dm().qvallowtbl;
        for (t.first(); !t.eof(); t.next())
            out.insert(t.field("a1allow").asInteger());
        return out;
    };
    f93firstallow();
    EXPECT_EQ(listed(), (std::set<int>{5, 91, 93, 121, 221, 408, 411}));
    // Seven rows are listed but the figure is 1, so it tells that there are rows and not how many.
    EXPECT_EQ(ctx().allowrowcount, 1);
    f51filterallow();
    // Against the first filter this one lets in 92 and drops 93, 408 and 411.
    EXPECT_EQ(listed(), (std::set<int>{5, 91, 92, 121, 221}));
    b146allowancetype();
    EXPECT_EQ(listed(), (std::set<int>{5, 91, 92, 93, 96, 121, 221}));
    // The stored "Allow 5" becomes "Allow5" filled on the left to 12 characters, a form for lists
    // that differs from what the full load puts in the same table.
    EXPECT_EQ(ctx().allowshort[5], QStringLiteral("      Allow5"));
    // With allowshort reused in this way, the tables must no longer pass for a loaded company's.
    EXPECT_TRUE(ctx().allowtablescomp.isEmpty());

    exec(QStringLiteral("delete from qvallow where a1comp = 'ABC'"));
    // The rows were deleted by a direct statement, so the table is closed to be read again.
    dm().qvallowtbl.close();
    f93firstallow();
    EXPECT_EQ(ctx().allowrowcount, 0);
}

TEST_F(AllowCodes, WriterAndBackpayCode)
{
    Context& c = ctx();
    allow(30, QStringLiteral("D"), {{"A1BIGRATE", 2.5}, {"A1SHORT", QStringLiteral("Shift")}, {"A1CLEAR", QStringLiteral("Y")}});
    f48storeallows();
    // The new code is the base plus 220, so 30 gives 250.
    c.backpaybase = 30;
    f99newballow();
    EXPECT_EQ(allowValue(250, "a1type"), QStringLiteral("D"));
    EXPECT_DOUBLE_EQ(allowValue(250, "a1bigrate").toDouble(), 2.5);
    // The description is taken from the short name of code 30, not from its "Allowance 30".
    EXPECT_EQ(allowValue(250, "a1desc"), QStringLiteral("Shift"));
    // The US$ flag is set for the new code although code 30 was stored with "N".
    EXPECT_EQ(allowValue(250, "a1nstflag"), QStringLiteral("Y"));
    EXPECT_EQ(allowValue(250, "a1cdesc"), QStringLiteral("Yes"));
    EXPECT_EQ(allowValue(250, "a1tdesc"), QStringLiteral("Rate per Days"));

    // The writer takes the code and the fields from the current-allowance record, so these four
    // are filled in before the call.
    c.allowcode = 31;
    c.a1desc = QStringLiteral("Long");
    c.a1short = QStringLiteral("A very long short name");
    c.a1type = QStringLiteral("T");
    f94newallow();
    EXPECT_EQ(allowValue(31, "a1short"), QStringLiteral("A very long"));   // 12 characters, trailing blank
}

TEST_F(AllowCodes, TypeCaptions)
{
    // "Taxable" is also the answer for letters without a caption of their own, here "Z", "Y", "K"
    // and the empty type.
    const struct {
        const char* letter;
        const char* caption;
    } cases[] = {{"B", "Benefit"}, {"Z", "Taxable"}, {"Y", "Taxable"}, {"R", "Back Pay Rate"},
                 {"X", "Xmas Bonus"}, {"K", "Taxable"}, {"", "Taxable"}, {"V", "Savings"}};
    for (const auto& k : cases) {
        ctx().a1type = QString::fromLatin1(k.letter);
        f16allowtdesc();
        EXPECT_EQ(ctx().typecaption, QString::fromLatin1(k.caption)) << k.letter;
    }
}

} // namespace
