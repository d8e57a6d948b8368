// The built-in allowance codes, deduction codes and company deduction components: the set a new
// company gets, the rows rewritten on every check, the flags of rows whose set leaves them open,
// the levy and leave-provision components, the backpay-increase code, and another company's rows.
#include "codes/allowcodes.h"
#include "codes/dedncodes.h"
#include "codes/systemcodes.h"

#include "codes/coderows.h"

#include <gtest/gtest.h>

namespace {

using codetest::CodeTest;
using namespace qv;

// Runs the checks that create built-in codes and compares the resulting allowance, deduction and
// component rows with the expected sets. Each test prepares rows for company ABC, calls one or
// more checks and reads the tables back through the helpers of CodeTest. The checks differ in what
// makes them write: some rows are rewritten on every run, some only when missing, and some sets
// depend on one key row. Where a test changes rows by SQL between two checks, it closes the table
// first, so that the next check reads the changed rows.
class SystemCodes : public CodeTest {
protected:
    // What pay generation and the company take-on run on a new company.
    void payGenerationChecks()
    {
        // The levy check c43checkdcomp is not among these, which is why a new company ends up
        // without components 108 to 110, though it has the deductions with those numbers.
        c37loan501();
        c30checkdcomp();
        c34provisiondedns();
        c32chgleaveprov();
    }
};

TEST_F(SystemCodes, NewCompanyCodeSet)
{
    // Code 117 is one that the checks rewrite each time for ABC, so this row shows that the
    // rewriting stops at the company.
    dedn(117, QStringLiteral("A"), {{"D1DESC", QStringLiteral("Other firm")}}, QStringLiteral("XYZ"));
    payGenerationChecks();
    f95allow93();

    // range includes both ends: 81 to 86 here.
    std::set<int> wanted = range(81, 86);
    for (int k : {93, 100, 101, 102, 103, 105, 106, 107, 108, 109, 110, 111})
        wanted.insert(k);
    for (const auto& part : {range(113, 119), range(121, 135)})
        wanted.insert(part.begin(), part.end());
    for (int k : {409, 410, 411, 420, 421, 422, 501})
        wanted.insert(k);
    EXPECT_EQ(dednCodes(), wanted);
    // The gaps in the set above, stated on their own: 104, 112 and 120 are not created as
    // deductions, though 104 does exist as an allowance.
    EXPECT_EQ(dednCodes().count(104) + dednCodes().count(112) + dednCodes().count(120), 0u);
    EXPECT_EQ(dcompCodes(), (std::set<int>{86, 96, 105, 107}));

    std::set<int> allows{80, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 408, 409, 410, 411};
    allows.insert(93);
    allows.insert(94);
    allows.insert(95);
    EXPECT_EQ(allowCodes(), allows);
    // The short name has twelve characters, so the last letter of "Rounddown" is missing here and
    // present in the description.
    EXPECT_EQ(allowValue(102, "a1short"), QStringLiteral("US$ Rounddow"));
    EXPECT_EQ(allowValue(102, "a1desc"), QStringLiteral("US$ Rounddown"));
    EXPECT_EQ(allowValue(102, "a1tdesc"), QStringLiteral("Non Taxable"));
    EXPECT_EQ(allowValue(94, "a1rdesc"), QStringLiteral("Yes"));
    EXPECT_EQ(allowValue(94, "a1cdesc"), QStringLiteral("No"));
    EXPECT_EQ(allowValue(80, "a1tdesc"), QStringLiteral("Taxable"));

    // Values of some built-in deduction rows as written.
    EXPECT_EQ(dednValue(111, "d1nstflag"), QStringLiteral("N"));   // the set of 101-111 wrote it first
    EXPECT_EQ(dednValue(125, "d1nstflag"), QStringLiteral("B"));
    EXPECT_EQ(dednValue(81, "d1type"), QStringLiteral("P"));
    EXPECT_EQ(dednValue(81, "d1tdesc"), QStringLiteral("Pension"));
    EXPECT_EQ(dednValue(116, "d1tdesc"), QStringLiteral("Short Time"));
    EXPECT_EQ(dednValue(100, "d1cdesc"), QStringLiteral("Yes"));
    EXPECT_EQ(dednValue(501, "d1tdesc"), QStringLiteral("Interest on Bal"));
    EXPECT_EQ(dcompValue(96, "d6desc"), QStringLiteral("Leave Provision"));

    // The other company in the same file is untouched.
    EXPECT_EQ(dednCodes(QStringLiteral("XYZ")), (std::set<int>{117}));
    EXPECT_EQ(dednValue(117, "d1desc", QStringLiteral("XYZ")), QStringLiteral("Other firm"));
    EXPECT_TRUE(allowCodes(QStringLiteral("XYZ")).empty());
    EXPECT_TRUE(dcompCodes(QStringLiteral("XYZ")).empty());
    // The whole set is created without a message to the operator.
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(SystemCodes, AlwaysRowsComeBackMissingRowsStay)
{
    // Creates the rows first, so that the changes below are an operator's edits of existing codes.
    payGenerationChecks();
    struct Case {
        int code;
        const char* operatorDesc;
        const char* after;
    } cases[] = {
        {117, "Changed", "US$ NegAll"},        // rewritten on every check
        {135, "Changed", "US$ BF Sundry"},
        {81, "My NSSA", "My NSSA"},            // written only when missing
        {101, "Own PAYE", "Own PAYE"},         // 103 exists: the set of 101-111 does not run again
        {409, "All Dedns", "All Dedns"},
    };
    for (const Case& k : cases)
        exec(QStringLiteral("update qvdedn set d1desc = ? where d1comp = 'ABC' and d1dedn = ?"),
             {QString::fromLatin1(k.operatorDesc), k.code});
    // The edits were made by SQL; with the table closed, the check has to open it again and meets
    // the edited descriptions.
    dm().qvdedntbl.close();
    c30checkdcomp();
    for (const Case& k : cases)
        EXPECT_EQ(dednValue(k.code, "d1desc"), QString::fromLatin1(k.after)) << k.code;

    // Without 103 the set of 101-111 runs again and rewrites 101.
    exec(QStringLiteral("delete from qvdedn where d1comp = 'ABC' and d1dedn = 103"));
    dm().qvdedntbl.close();
    c30checkdcomp();
    // "Own PAYE" survived the check above while 103 existed. Deleting 103 costs the operator that
    // text, because the set is written as a whole.
    EXPECT_EQ(dednValue(101, "d1desc"), QStringLiteral("PAYE Excl Aids"));
    EXPECT_EQ(dednValue(103, "d1desc"), QStringLiteral("Leave Taken"));
}

TEST_F(SystemCodes, RowsWhoseSetLeavesTheFlagOpenGetNAndNoPercentage)
{
    // The current-deduction record still holds another code's US$ flag and percentage.
    struct Step {
        const char* name;
        void (*run)();
        std::vector<int> codes;
    } steps[] = {
        {"provisions", c34provisiondedns, {85, 86, 105, 107}},
        {"stores", c39storesdedn, {20}},
        {"levies", c43checkdcomp, {108, 109, 110}},
        {"standard loan", c37loan501, {501}},
    };
    for (const Step& s : steps) {
        Context& c = ctx();
        // Set again before each step, since an earlier step may have changed the record. A routine
        // that does not set these two fields itself would write Y and 12.5 to its rows.
        c.usdflag = QStringLiteral("Y");
        c.d1percent = 12.5;
        s.run();
        for (int code : s.codes) {
            EXPECT_EQ(dednValue(code, "d1nstflag"), QStringLiteral("N")) << s.name << " " << code;
            EXPECT_DOUBLE_EQ(dednValue(code, "d1percent").toDouble(), 0) << s.name << " " << code;
        }
    }
    // Short names of these rows are padded on the left to twelve characters.
    EXPECT_EQ(dednValue(20, "d1short"), QStringLiteral("      Stores"));
    EXPECT_EQ(dednValue(86, "d1short"), QStringLiteral(" Funeral Ins"));
    // Of the four steps only the levy check adds components. The provision step writes deductions
    // 105 and 107 but no components of those numbers.
    EXPECT_EQ(dcompCodes(), (std::set<int>{108, 109, 110}));
}

TEST_F(SystemCodes, LevyCheckRewritesAComponentWithoutDescription)
{
    // Three states side by side: 108 has a component without description, 109 a described one, and
    // 110 none at all. The first and last are written, the middle one is left alone.
    dcomp(108, QString());
    dcomp(109, QStringLiteral("Own levy"));
    dedn(108, QStringLiteral("B"), {{"D1DESC", QStringLiteral("Old levy")}});
    dedn(109, QStringLiteral("B"), {{"D1DESC", QStringLiteral("Own levy")}});
    c43checkdcomp();
    EXPECT_EQ(dcompValue(108, "d6desc"), QStringLiteral("Manpower Development"));
    EXPECT_EQ(dednValue(108, "d1desc"), QStringLiteral("Manpower Development"));
    // The deduction is rewritten along with its component: type B becomes A, although the
    // deduction had a description of its own.
    EXPECT_EQ(dednValue(108, "d1type"), QStringLiteral("A"));
    EXPECT_EQ(dcompValue(109, "d6desc"), QStringLiteral("Own levy"));
    EXPECT_EQ(dednValue(109, "d1desc"), QStringLiteral("Own levy"));
    EXPECT_EQ(dcompValue(110, "d6desc"), QStringLiteral("Workmens Comp"));
    EXPECT_EQ(dednValue(110, "d1short"), QStringLiteral("WCIF"));
}

TEST_F(SystemCodes, LeaveProvisionCheckKeysOnComponent86)
{
    // Deduction 106 exists but component 86 does not. The check goes by the component, so it runs
    // and replaces the old text.
    dedn(106, QStringLiteral("A"), {{"D1DESC", QStringLiteral("Old provision")}});
    c32chgleaveprov();
    EXPECT_EQ(dednValue(106, "d1desc"), QStringLiteral("Leave Provision"));
    EXPECT_EQ(dednValue(106, "d1short"), QStringLiteral("Leave Prov"));
    EXPECT_EQ(dcompCodes(), (std::set<int>{86, 96, 105, 107}));

    // Component 86 now exists from the first run, so the second leaves this edit in place.
    exec(QStringLiteral("update qvdedn set d1desc = 'Mine' where d1comp = 'ABC' and d1dedn = 106"));
    dm().qvdedntbl.close();
    c32chgleaveprov();
    EXPECT_EQ(dednValue(106, "d1desc"), QStringLiteral("Mine"));
}

TEST_F(SystemCodes, BuiltInAllowancesAreWrittenOnlyWhenMissing)
{
    allow(94, QStringLiteral("N"), {{"A1DESC", QStringLiteral("Own hardship")}});
    // This filter hides code 94. The check must remove it before looking for existing rows, or it
    // would take 94 for missing and the operator's own version would not be recognised.
    dm().qvallowtbl.setFilter(QStringLiteral("a1allow = 1"));
    dm().qvallowtbl.setFiltered(true);
    f95allow93();
    EXPECT_FALSE(dm().qvallowtbl.filtered());
    EXPECT_EQ(allowValue(94, "a1desc"), QStringLiteral("Own hardship"));
    EXPECT_EQ(allowValue(94, "a1type"), QStringLiteral("N"));
    EXPECT_EQ(allowValue(95, "a1short"), QStringLiteral("US$ Roundall"));
    EXPECT_EQ(allowValue(110, "a1type"), QStringLiteral("X"));
    EXPECT_DOUBLE_EQ(allowValue(110, "a1bigrate").toDouble(), 0);
}

TEST_F(SystemCodes, BackpayIncreaseCodeAtTheFirstFreeCode)
{
    struct Case {
        std::vector<int> taken;
        bool typeR;
        int created;   // 0: nothing written
    } cases[] = {
        {{}, false, 21},
        {{21, 22, 23, 25}, false, 24},
        {{}, true, 0},                // a type "R" code exists already
    };
    // All of 21 to 80, used after the loop to push the search into its second range.
    std::vector<int> full;
    for (int k = 21; k <= 80; ++k)
        full.push_back(k);
    for (const Case& k : cases) {
        exec(QStringLiteral("delete from qvallow"));
        dm().qvallowtbl.close();
        for (int code : k.taken)
            allow(code, QStringLiteral("T"));
        // 150 lies outside 21 to 80, so the search for an existing type R code has to look beyond
        // the range where a new one would go.
        if (k.typeR)
            allow(150, QStringLiteral("R"));
        // The codes present before the call are taken away from those after it, which leaves
        // exactly what the call added.
        const std::set<int> before = allowCodes();
        c111anybackincr();
        std::set<int> added = allowCodes();
        for (int code : before)
            added.erase(code);
        if (k.created == 0) {
            EXPECT_TRUE(added.empty());
            continue;
        }
        // ASSERT, because the checks below read the row of this code.
        ASSERT_EQ(added, (std::set<int>{k.created}));
        EXPECT_EQ(allowValue(k.created, "a1desc"), QStringLiteral("Backpay Increase"));
        EXPECT_EQ(allowValue(k.created, "a1type"), QStringLiteral("R"));
        EXPECT_EQ(allowValue(k.created, "a1tdesc"), QStringLiteral("Back Pay Rate"));
        EXPECT_EQ(allowValue(k.created, "a1reg"), QStringLiteral("N"));
        EXPECT_EQ(allowValue(k.created, "a1clear"), QStringLiteral("Y"));
    }

    // 21-80 taken: 121; 21-80 and 121-180 taken: the operator is told, nothing is written.
    exec(QStringLiteral("delete from qvallow"));
    dm().qvallowtbl.close();
    for (int code : full)
        allow(code, QStringLiteral("T"));
    c111anybackincr();
    EXPECT_EQ(allowValue(121, "a1type"), QStringLiteral("R"));
    // The 121 just created is of type R and would end the next call early. It is removed and added
    // again as type T, so that the call really searches and finds both ranges full.
    exec(QStringLiteral("delete from qvallow where a1allow = 121"));
    for (int code = 121; code <= 180; ++code)
        allow(code, QStringLiteral("T"));
    const size_t count = allowCodes().size();
    // Drops earlier messages, so that the comparison below proves this call gave exactly one.
    dialogs->clear();
    c111anybackincr();
    EXPECT_EQ(allowCodes().size(), count);
    EXPECT_EQ(dialogs->texts(), QStringList{kNoFreeBackpayCode});
}

TEST_F(SystemCodes, PayeAdjustmentLines)
{
    c28extradedns();
    const std::set<int> got = dednCodes();
    // 24 codes, 381 to 404 with both ends, and no other deduction, as the company had none before.
    EXPECT_EQ(got, range(381, 404));
    EXPECT_EQ(dednValue(381, "d1desc"), QStringLiteral("ZWG Jan PAYE Adjust"));
    EXPECT_EQ(dednValue(404, "d1short"), QStringLiteral("YS$ PAYE Adj"));
    EXPECT_EQ(dednValue(404, "d1clear"), QStringLiteral("Y"));
}

} // namespace
