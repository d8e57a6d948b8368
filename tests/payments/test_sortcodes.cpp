// Five-digit sort codes of bank branches, for one employee's branch and for every pay point of
// the loaded pay-point table.
#include "codes/coderows.h"

#include "employees/rangechecks.h"
#include "payments/sortcodes.h"

namespace {

using codetest::CodeTest;

// The codes are looked up through the shared context: the bank and branch numbers go in there and
// the code comes back there, so each test sets them before the call.
class SortCodes : public CodeTest {
protected:
    void branch(int bank, int branchNo, const QString& sortcode, const QString& comp = QStringLiteral("ABC"))
    {
        insertRow("QVBRANCH", {{"B1COMP", comp}, {"B1BANK", bank}, {"B1BRANCH", branchNo},
                               {"B1NAME", QStringLiteral("Branch %1").arg(branchNo)}, {"B1SORTCODE", sortcode}});
    }
};

TEST_F(SortCodes, BlanksRemovedShortCodesKeptLongCodesCutToTheirLastFive)
{
    struct Case {
        int branchNo;
        const char* stored;
        const char* code;
    };
    // Blanks go before the cut: "98 7654" becomes "987654" and then "87654". Cutting first would
    // keep only four digits.
    const Case cases[] = {{1, "12 345", "12345"}, {2, "123", "123"}, {3, "1234567", "34567"}, {4, "98 7654", "87654"},
                          {5, "", ""}};
    for (const Case& k : cases) branch(7, k.branchNo, QString::fromLatin1(k.stored));
    branch(7, 6, "55555", "XYZ");   // another company's branch of the same numbers
    for (const Case& k : cases) {
        qv::ctx().m1bank = 7;
        qv::ctx().m1branch = k.branchNo;
        qv::f277sortcode();
        EXPECT_EQ(qv::ctx().empsortcode, QString::fromLatin1(k.code)) << k.stored;
    }
    // An old value is put in so that the check sees the code being emptied when no branch is
    // found, and not merely left alone.
    qv::ctx().empsortcode = "old";
    qv::ctx().m1branch = 6;
    qv::f277sortcode();
    EXPECT_EQ(qv::ctx().empsortcode, "") << "a branch of another company is not this company's";
}

TEST_F(SortCodes, EveryPayPointGetsTheSortCodeOfItsPayingBranch)
{
    branch(1, 10, "10 100");
    branch(2, 20, "2020202");
    qv::Context& c = qv::ctx();
    // The table is filled from index 1, and the count tells how many entries are to be worked
    // through.
    c.pptcount = 3;
    c.ppttable[1].pptbank = 1;
    c.ppttable[1].pptbranch = 10;
    c.ppttable[2].pptbank = 2;
    c.ppttable[2].pptbranch = 20;
    c.ppttable[3].pptbank = 9;   // a branch not on file
    c.ppttable[3].pptbranch = 90;
    c.ppttable[3].pptsortcode = "stale";
    qv::d400pptsortcode();
    EXPECT_EQ(c.ppttable[1].pptsortcode, "10100");
    EXPECT_EQ(c.ppttable[2].pptsortcode, "20202");
    EXPECT_EQ(c.ppttable[3].pptsortcode, "");
    // The table run uses the same bank and branch fields of the context as the lookup for one
    // employee, so a caller that needs its own values afterwards must set them again.
    EXPECT_EQ(c.m1bank, 9) << "left with the last pay point's bank";
    EXPECT_EQ(c.m1branch, 90);
}

} // namespace
