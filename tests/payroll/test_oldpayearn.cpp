// The old pay run's earnings step: the quantities of a slot rounded by its code, the slots that never
// reach the payslip, the payslip lines and their overflow into "Other Income", the per-code control
// totals, and a percentage split that cannot take a code above 180.
#include "payrolltest.h"

#include "payroll/oldpaygen.h"
#include "payroll/payrun.h"

#include <cmath>

using namespace qv;
using namespace qv::oldpay;

namespace {

// Checks how earningslots turns an employee's earning slots into payslip lines and control totals,
// and where allowLinePlace puts a line. SetUp loads the flags and code tables, slot fills the
// employee's slots, and earningslots then leaves rounded quantities in the slots, lines and total
// allowances in oldwork(), and totals by code in oldrun(). Money is held in floating point, so the
// tests compare it in whole cents: 33.333 becomes 3333.
long long centsOf(long double v) { return std::llround(double(v) * 100); }

class OldPayEarnTest : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        resetOldRun();
        Context& c = ctx();
        c.c2comp = "ABC";
        c.c3finalfds = "N";
        c.c2f6 = "N";
        c.c2pdaysleft = 5;
        c.taxcurrency = "Z";
        c.p7flag4 = c.p7flag12 = c.p7flag81 = c.p7flag82 = "N";
        c.p7flag119 = "N";
        c.p7flag62 = "N";
        c.p7flag68 = "B";
        c.q1flag57 = c.q1flag25 = c.q1flag34 = "N";
        c.zwgonly = true;
        c.bothmode = c.pcentmode = c.usdmode = c.greyratepay = false;
        for (int code = 1; code <= 30; ++code) {
            c.allowtypes[size_t(code)] = "T";
            c.allowusd[size_t(code)] = "N";
            c.allowdesc[size_t(code)] = QStringLiteral("Allowance %1").arg(code);
            // The short description is longer than a payslip line keeps: "Allowance number 12" has
            // 19 characters and is cut to 12.
            c.allowshort[size_t(code)] = QStringLiteral("Allowance number %1").arg(code);
        }
        c.allowtypes[101] = c.allowtypes[102] = "T";
        OldPayRun& r = oldrun();
        // Places are counted from 1, so entry 0 is a filler. Place 1 is the employee's own pay
        // point and place 2 the "999" total, which is why codetotals needs three entries.
        r.pptcodes = QStringList{QString(), "  1", "999"};
        r.pptindex = 1;
        r.totalpptindex = 2;
        r.codetotals.assign(3, OldPayRun::CodeTotals{});
        payemp().earnslots = {};
    }
    static void slot(int i, int code, double amount, double qty = 0)
    {
        PayEmployee::EarnSlot& s = payemp().earnslots[size_t(i)];
        // Starting from a fresh slot keeps the fields not set here from carrying over an earlier
        // value.
        s = PayEmployee::EarnSlot{};
        s.code = code;
        s.amount = amount;
        s.quantity = qty;
    }
};

} // namespace

TEST(OldPayEarn, WhereALineGoes)
{
    struct Case {
        int lines;
        const char* type;
        bool rule;
        int index;
        bool other;
    } cases[] = {
        {0, "B", false, 1, false},  {9, "B", true, 10, false},  {10, "B", true, 10, true},
        {10, "B", false, 10, true}, // past the room: into the last line, never past the list
        {10, "T", true, 10, true},  {10, "T", false, 11, false}, {19, "T", false, 20, false}, {20, "T", false, 20, true},
    };
    for (const Case& k : cases) {
        const LinePlace p = allowLinePlace(k.lines, k.type, k.rule);
        EXPECT_EQ(p.index, k.index) << k.lines << " " << k.type << " " << k.rule;
        EXPECT_EQ(p.otherincome, k.other) << k.lines << " " << k.type << " " << k.rule;
    }
}

TEST_F(OldPayEarnTest, SlotsLinesAndControlTotals)
{
    // The same quantity under two codes shows that the code decides the rounding: 2.3456 becomes
    // 2.346 under code 8 and 2.35 under code 9.
    slot(1, 8, 100, 2.3456);
    slot(2, 9, 50, 2.3456);
    slot(3, 101, 70);
    slot(4, 102, 80);
    slot(5, 12, 33.333);
    earningslots();
    const PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(e.earnslots[1].quantity, 2.346);
    EXPECT_DOUBLE_EQ(e.earnslots[2].quantity, 2.35);
    EXPECT_EQ(e.earnslots[3].code, 0) << "code 101 dropped";
    EXPECT_EQ(e.earnslots[4].code, 0) << "code 102 dropped";
    const OldWork& w = oldwork();
    // A wrong count ends the test here, before the lines are read by index.
    ASSERT_EQ(w.linecount, 3);
    EXPECT_EQ(w.lines[1].code, 8);
    EXPECT_EQ(w.lines[2].code, 9);
    EXPECT_EQ(w.lines[3].code, 12);
    EXPECT_EQ(centsOf(w.lines[3].amount), 3333);
    EXPECT_EQ(w.lines[3].shortdesc.size(), 12);
    // The 70 and 80 of the dropped codes are missing from this total, just as they are from the
    // lines.
    EXPECT_EQ(centsOf(w.t1allows), 10000 + 5000 + 3333);
    const OldPayRun& r = oldrun();
    // Each slot is added twice, to the pay point's totals and to the company's, so both places
    // must agree.
    for (int place : {1, 2}) {
        EXPECT_EQ(centsOf(r.codetotals[size_t(place)].amount[8]), 10000);
        EXPECT_EQ(r.codetotals[size_t(place)].count[12], 1);
        EXPECT_EQ(centsOf(r.codetotals[size_t(place)].amount[101]), 0);
    }
}

TEST_F(OldPayEarnTest, AnEleventhLineIsOtherIncome)
{
    Context& c = ctx();
    c.p7flag62 = "Y";
    for (int i = 1; i <= 11; ++i)
        slot(i, i + 10, 10 * i);
    earningslots();
    const OldWork& w = oldwork();
    EXPECT_EQ(w.linecount, 10);
    EXPECT_EQ(w.lines[10].desc, kOtherIncome);
    EXPECT_EQ(centsOf(w.lines[10].amount), 10000 + 11000);
    EXPECT_EQ(centsOf(w.t1allows), 100 * 10 * 66) << "every slot paid once";
    // Its control totals stay under its own code.
    EXPECT_EQ(centsOf(oldrun().codetotals[1].amount[21]), 11000);
}

TEST_F(OldPayEarnTest, PercentSplitRefusesCodesAbove180)
{
    Context& c = ctx();
    c.zwgonly = false;
    c.pcentmode = true;
    c.p7nstamt = 40;
    c.c3crossrate = 25;
    // Code 190 gets a type and currency like an ordinary local code, so the percentage split is
    // what refuses it.
    c.allowtypes[190] = "T";
    c.allowusd[190] = "N";
    slot(1, 190, 100);
    EXPECT_THROW(earningslots(), std::runtime_error);
}
