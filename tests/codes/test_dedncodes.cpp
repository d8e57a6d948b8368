// Deduction codes: the load into the per-code tables with its repairs, the loan load and its
// capacity, the back-deduction pairs, reading one code, the filters, the writers of codes and
// components, on a company database beside another company's rows.
#include "codes/dedncodes.h"
#include "common/codereads.h"

#include "codes/coderows.h"

#include <gtest/gtest.h>

namespace {

using codetest::CodeTest;
using namespace qv;

// Each test writes deduction rows for its own company, and in most cases for company XYZ as well,
// sets the context fields the routine reads, runs it, and checks both the context and the stored
// rows. The load routines fill per-code arrays in the context and also repair rows in the table,
// so the two results are checked separately. Rows of XYZ must neither change nor reach the arrays.
// The table cursor and the context are shared state, so a test that loads twice closes the table
// or resets the arrays in between.
class DednCodes : public CodeTest {
protected:
    // Walks the table through the filter that is on at the moment, so the result is what a user of
    // that filter would see. It moves the cursor and leaves it at the end.
    std::set<int> listed()
    {
        std::set<int> out;
        Table& t = dm().qvdedntbl;
        for (t.first(); !t.eof(); t.next())
            out.insert(t.field("d1dedn").asInteger());
        return out;
    }
};

// Every row here is stored with something the load must correct, drop or leave alone. Codes 0 and
// 83 are also stored for XYZ, to show that the repairs stop at the company's own rows.
TEST_F(DednCodes, LoadRepairsStoredRowsOfTheCompanyOnly)
{
    Context& c = ctx();
    c.p7stimename = QStringLiteral("Short Time Hours Lost");
    dedn(0, QStringLiteral("A"));
    dedn(0, QStringLiteral("A"), {}, QStringLiteral("XYZ"));
    dedn(83, QStringLiteral("A"), {{"D1NSTFLAG", QStringLiteral("N")}});
    dedn(83, QStringLiteral("A"), {}, QStringLiteral("XYZ"));
    dedn(85, QStringLiteral("A"), {{"D1DESC", QStringLiteral("Rounding")}});
    dedn(86, QStringLiteral("A"), {{"D1SHORT", QStringLiteral(" Funeral Ins")}});
    dedn(91, QStringLiteral("A"), {{"D1NSTFLAG", QStringLiteral("N")}});
    dedn(94, QStringLiteral("U"), {{"D1NSTFLAG", QStringLiteral("Y")}, {"D1PERCENT", 1.5}});
    dedn(96, QStringLiteral("S"));
    dedn(30, QStringLiteral("A"), {{"D1NSTFLAG", QStringLiteral("R")}});
    dedn(31, QStringLiteral("A"), {{"D1NSTFLAG", QStringLiteral("B")}, {"D1PERCENT", 4.0}});
    dedn(195, QStringLiteral("A"));
    dedn(111, QStringLiteral("A"), {{"D1DESC", QStringLiteral("PAYE in US$")}});
    dedn(200, QStringLiteral("A"));
    f60readdedn();

    // The company's row for code 0 is deleted by the load, while the row XYZ keeps under code 0
    // stays.
    EXPECT_EQ(dednCodes().count(0), 0u);
    EXPECT_EQ(dednCodes(QStringLiteral("XYZ")), (std::set<int>{0, 83}));
    // Code 83 was stored as type A with flag N. The repair to M and Y goes into the table, and the
    // type array holds M too.
    EXPECT_EQ(dednValue(83, "d1type"), QStringLiteral("M"));
    EXPECT_EQ(dednValue(83, "d1nstflag"), QStringLiteral("Y"));
    EXPECT_EQ(dednValue(83, "d1type", QStringLiteral("XYZ")), QStringLiteral("A"));
    EXPECT_EQ(c.dedntype[83], QStringLiteral("M"));
    EXPECT_EQ(dednValue(85, "d1desc"), QStringLiteral("US$ Rounding"));
    EXPECT_EQ(dednValue(111, "d1desc"), QStringLiteral("US$ PAYE"));
    EXPECT_EQ(dednValue(86, "d1short"), QStringLiteral("Funeral Ins"));
    EXPECT_EQ(c.dednshort[86], QStringLiteral("Funeral Ins"));
    EXPECT_EQ(c.dednusd[91], QStringLiteral("B"));            // currency mode "E"
    EXPECT_EQ(dednValue(94, "d1nstflag"), QStringLiteral("N"));   // a union code is never US$
    EXPECT_DOUBLE_EQ(c.dednpercent[94], 1.5);
    EXPECT_DOUBLE_EQ(c.dednpercent[31], 0);                    // only union codes keep a percentage
    EXPECT_EQ(c.dednusd[31], QStringLiteral("B"));
    EXPECT_EQ(c.dednusd[30], QStringLiteral("N"));
    EXPECT_EQ(dednValue(30, "d1nstflag"), QStringLiteral("N"));
    EXPECT_EQ(c.dednusd[195], QStringLiteral("Y"));
    // Code 96 takes its short name from p7stimename, cut to twelve characters: "Short Time Hours
    // Lost" gives "Short Time H".
    EXPECT_EQ(c.dednshort[96], QStringLiteral("Short Time H"));
    // Code 195 gets its own number as text, while code 200, stored just the same way, gets none.
    EXPECT_EQ(c.dedncodetext[195], QStringLiteral("195"));
    EXPECT_TRUE(c.dedncodetext[200].isEmpty());
    EXPECT_EQ(c.dedndesc[111], QStringLiteral("US$ PAYE"));   // the description, as corrected
    EXPECT_EQ(c.dedndesc[86], dednValue(86, "d1desc"));
    // No row was stored for code 50, so this is the type a code without a row falls back to.
    EXPECT_EQ(c.dedntype[50], QStringLiteral("A"));

    // Over no filter at all the load still keeps to the company's rows.
    dm().qvdedntbl.setFiltered(false);
    dm().qvdedntbl.setFilter(QString());
    dedn(0, QStringLiteral("A"));
    dedn(86, QStringLiteral("A"), {{"D1SHORT", QStringLiteral(" Other")}}, QStringLiteral("XYZ"));
    // The rows above were added after the table was opened, so it is closed to have them read
    // afresh.
    dm().qvdedntbl.close();
    f61storededn();
    EXPECT_EQ(dednCodes().count(0), 0u);
    EXPECT_EQ(dednCodes(QStringLiteral("XYZ")), (std::set<int>{0, 83, 86}));
    EXPECT_EQ(dednValue(83, "d1type", QStringLiteral("XYZ")), QStringLiteral("A"));
    EXPECT_EQ(dednValue(86, "d1short", QStringLiteral("XYZ")), QStringLiteral(" Other"));
    // Slot 86 is indexed by code alone. Had the row of XYZ been loaded as well, " Other" could
    // have replaced the company's short name here.
    EXPECT_EQ(c.dednshort[86], QStringLiteral("Funeral Ins"));
}

// Loan codes share the dednusd array with the ordinary codes, at the code less 290: 501 goes to
// slot 211 and 549 to slot 259. A code too high for that range must be reported and not written.
TEST_F(DednCodes, LoanFlagsAndCodesThatCannotBeHeld)
{
    Context& c = ctx();
    c.q1flag25 = QStringLiteral("N");
    dedn(501, QStringLiteral("M"), {{"D1NSTFLAG", QStringLiteral("Y")}});
    dedn(502, QStringLiteral("M"), {{"D1NSTFLAG", QStringLiteral("B")}});
    dedn(503, QStringLiteral("M"), {{"D1NSTFLAG", QStringLiteral("Y")}}, QStringLiteral("XYZ"));
    dedn(549, QStringLiteral("M"), {{"D1NSTFLAG", QStringLiteral("R")}});
    f58storeloantype();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.dednusd[211], QStringLiteral("Y"));
    EXPECT_EQ(c.dednusd[212], QStringLiteral("N"));   // "B" in mode "E" without q1flag25
    EXPECT_EQ(c.dednusd[213], QStringLiteral("N"));   // another company's loan
    EXPECT_EQ(c.dednusd[259], QStringLiteral("N"));
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // The flags of the first load are wiped, so a "Y" found below can only come from the second
    // one. Row 501 is still stored and must set slot 211 again.
    c.dednusd.fill(QStringLiteral("N"));
    // By the same offset 560 would land in slot 270, which is checked below to be still "N".
    dedn(560, QStringLiteral("M"), {{"D1NSTFLAG", QStringLiteral("Y")}});
    dedn(570, QStringLiteral("M"), {{"D1NSTFLAG", QStringLiteral("Y")}});
    dedn(548, QStringLiteral("M"), {{"D1NSTFLAG", QStringLiteral("Y")}});
    dm().qvdedntbl.close();
    f58storeloantype();
    // One code that cannot be held is enough to turn foundflag to "N", even though the loans that
    // do fit, 501 and 548, are loaded.
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    EXPECT_EQ(dialogs->texts(), QStringList{kLoanCodeMessage});   // one message for both codes
    EXPECT_EQ(c.dednusd[211], QStringLiteral("Y"));
    EXPECT_EQ(c.dednusd[258], QStringLiteral("Y"));
    EXPECT_EQ(c.dednusd[270], QStringLiteral("N"));
}

// A row can give two pairs, one from D1BACKDEDN under its own code and one from D1USDBACKDEDN
// under another code. Code 90 gives 90 to 140 and 84 to 141, and code 92 gives 82 to 142. Code 40
// gives only 40 to 143: its 144 makes no pair.
TEST_F(DednCodes, BackDeductionPairsInTheMiningSector)
{
    Context& c = ctx();
    dedn(90, QStringLiteral("P"), {{"D1BACKDEDN", 140}, {"D1USDBACKDEDN", 141}});
    dedn(92, QStringLiteral("B"), {{"D1USDBACKDEDN", 142}});
    dedn(40, QStringLiteral("A"), {{"D1BACKDEDN", 143}, {"D1USDBACKDEDN", 144}});
    for (int code = 1; code <= 20; ++code)
        dedn(code, QStringLiteral("A"), {{"D1BACKDEDN", 150 + code}});
    // The same rows give no pairs outside the mining sector, so the count has to stay at zero
    // here.
    c.p7sector = QStringLiteral("Agr");
    f60readdedn();
    EXPECT_EQ(c.backdedncount, 0);

    c.p7sector = QStringLiteral("Min");
    f60readdedn();
    std::set<std::pair<int, int>> got;
    // Slots are counted from 1 up to and including backdedncount. The pairs go into a set because
    // their order does not matter.
    for (int slot = 1; slot <= c.backdedncount; ++slot)
        got.insert({c.backdednfrom[size_t(slot)], c.backdednto[size_t(slot)]});
    std::set<std::pair<int, int>> expected{{90, 140}, {84, 141}, {82, 142}, {40, 143}};
    for (int code = 1; code <= 20; ++code)
        expected.insert({code, 150 + code});
    EXPECT_EQ(got, expected);   // more than eight pairs: none dropped
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(DednCodes, ReadingOneCode)
{
    Context& c = ctx();
    dedn(42, QStringLiteral("B"), {{"D1NSTFLAG", QStringLiteral("R")}, {"D1CLEAR", QStringLiteral("Y")},
                                   {"D1BACKDEDN", 7}, {"D1USDBACKDEDN", 8}, {"D1PERCENT", 2.5}});
    c.dedncode = 42;
    f62read1dedn();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    // The stored flag "R" is read as "N", just as the full load does for code 30.
    EXPECT_EQ(c.usdflag, QStringLiteral("N"));
    EXPECT_EQ(c.d1clear, QStringLiteral("Y"));
    EXPECT_EQ(c.d1backdedn, 7);
    EXPECT_EQ(c.d1usdbackdedn, 8);
    EXPECT_DOUBLE_EQ(c.d1percent, 2.5);
    // The choice text is the code followed by blanks, so a comparison with plain "42" would fail.
    EXPECT_EQ(c.dednchoice, QStringLiteral("42        "));

    // Code 43 has no row. The description left by code 42 must be cleared, or it would pass for
    // that of the missing code.
    c.dedncode = 43;
    f62read1dedn();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    EXPECT_TRUE(c.d1desc.isEmpty());
}

TEST_F(DednCodes, FiltersKeepToTheCompanyAndTheirRanges)
{
    // The codes stand on both sides of the range ends: 80 and 81, 180 and 181, 407 and 408. Those
    // from 87 to 141 show which codes between are left out.
    for (int code : {1, 80, 81, 87, 89, 95, 114, 125, 141, 180, 181, 407, 408})
        dedn(code, QStringLiteral("A"));
    dedn(2, QStringLiteral("A"), {}, QStringLiteral("XYZ"));
    e92filteralldedns();
    // Codes 87 and 89 are left out although they lie inside the range, and nothing above 180 is
    // listed.
    EXPECT_EQ(listed(), (std::set<int>{1, 80, 81, 95, 114, 125, 141, 180}));
    e93filterdedn();
    EXPECT_EQ(listed(), (std::set<int>{1, 80}));
    e95filterdedn111();
    // This filter is the widest of the three: it lets 87, 89 and 181 through and stops after 407.
    EXPECT_EQ(listed(), (std::set<int>{1, 80, 81, 87, 89, 95, 114, 125, 141, 180, 181, 407}));
    e94firstdedn();
    EXPECT_EQ(ctx().dedncode, 1);
    EXPECT_EQ(ctx().d1desc, QStringLiteral("Deduction 1"));

    f96firstdedn();
    // The company has thirteen rows, so dednrowcount is not their total.
    EXPECT_EQ(ctx().dednrowcount, 1);
    f97firstdcomp();
    EXPECT_EQ(ctx().dcomprowcount, 0);
    // A component of XYZ alone must leave the company's count at zero.
    dcomp(5, QStringLiteral("Other"), QStringLiteral("XYZ"));
    f97firstdcomp();
    EXPECT_EQ(ctx().dcomprowcount, 0);
}

// The captions are derived when the row is written. Codes 62 and 520 share type "M" and clear flag
// "N" but get different captions, so the code counts as well as the type.
TEST_F(DednCodes, WritersAndCaptions)
{
    Context& c = ctx();
    const struct {
        int code;
        const char* type;
        const char* clear;
        const char* tdesc;
        const char* cdesc;
    } cases[] = {
        {60, "N", "Y", "NSSA", "Yes"},
        {61, "U", "N", "Union", "No"},
        {62, "M", "N", "Pension", "No"},
        {63, "C", "Y", "Cash Advance", "Yes"},
        {520, "M", "N", "Interest on Bal", ""},
    };
    for (const auto& k : cases) {
        c.dedncode = k.code;
        c.d1desc = QStringLiteral("Written");
        c.d1short = QStringLiteral("W");
        c.d1type = QString::fromLatin1(k.type);
        c.d1clear = QString::fromLatin1(k.clear);
        c.usdflag = QStringLiteral("N");
        c.d1percent = 0;
        c33writededn();
        EXPECT_EQ(dednValue(k.code, "d1tdesc"), QString::fromLatin1(k.tdesc)) << k.code;
        EXPECT_EQ(dednValue(k.code, "d1cdesc").toString(), QString::fromLatin1(k.cdesc)) << k.code;
    }
    // Writing code 60 again must update its row. The type and the clear flag in the context are
    // still those of the last case, so only the description is compared.
    c.d1desc = QStringLiteral("Rewritten");
    c.dedncode = 60;
    c33writededn();
    EXPECT_EQ(dednValue(60, "d1desc"), QStringLiteral("Rewritten"));
    EXPECT_EQ(dednCodes(), (std::set<int>{60, 61, 62, 63, 520}));

    // The component is written with the description still in the context from the rewrite, and
    // c44readdcomp hands it back in d6desc.
    c.dedncode = 77;
    c35writedcomp();
    c44readdcomp();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.d6desc, QStringLiteral("Rewritten"));
    // A component stored without a description counts as not found, although its row exists.
    dcomp(78, QString());
    c.dedncode = 78;
    c44readdcomp();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
}

} // namespace
