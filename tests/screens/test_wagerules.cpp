// The arithmetic of the monetary details screen: rates from salary and days (and the refusal when
// the days are 0), short time across units, the US$ equivalent and percentage caption, line values
// from quantities, how lines are posted, deduction code boxes, automatic medical aid, cash in lieu,
// the loan display and the leave-allowance limit.
#include "screens/employees/wagerules.h"

#include <gtest/gtest.h>

using namespace qv::wage;

namespace {

TEST(WageRules, RatesFromSalaryAndDays)
{
    // Rates come back as optionals, dereferenced here without a check, so an empty result would be
    // undefined behaviour rather than a plain failure. 3000 / 26 = 115.38461... is kept to four
    // decimals, while the US$ and cents rates below stop at two.
    EXPECT_DOUBLE_EQ(double(*rateFromSalary(3000.00L, 26)), 115.3846);
    EXPECT_DOUBLE_EQ(double(*usdRateFromSalary(300.00L, 26)), 11.54);
    EXPECT_DOUBLE_EQ(double(*centsRate(1000.00L, 21.67L)), 46.15);
    // Zero days must give an empty optional, not a zero rate, so a caller has to test the result
    // before using it.
    EXPECT_FALSE(rateFromSalary(3000, 0));
    EXPECT_FALSE(usdRateFromSalary(300, 0));
    EXPECT_FALSE(centsRate(1000, 0));
}

TEST(WageRules, ShortTimeAcrossUnits)
{
    struct Case {
        const char* what;
        ShortTimeInput in;
        double stamt, shortqty, innormal;
    } cases[] = {
        {"hours of short time, days of normal time", {100, 0, 0, 4, "H", "D", 8}, 50.00, 0.5, 0.5},
        {"days of short time, hours of normal time", {12.5, 0, 0, 2, "D", "H", 8}, 200.00, 16, 16},
        {"same units", {100, 0, 0, 3, "D", "D", 8}, 300.00, 0, 3},
        {"hours to days without hours per day", {100, 0, 0, 4, "H", "D", 0}, 400.00, 0, 4},
    };
    for (const Case& c : cases) {
        const ShortTimeResult r = shortTimeAmounts(c.in);
        EXPECT_DOUBLE_EQ(double(r.stamt), c.stamt) << c.what;
        EXPECT_DOUBLE_EQ(double(r.shortqty), c.shortqty) << c.what;
        EXPECT_DOUBLE_EQ(double(r.innormal), c.innormal) << c.what;
    }
    EXPECT_DOUBLE_EQ(double(netBasic(2600, 2600, 26, 26)), 0.0) << "the whole period off";
    // One day off out of 26 leaves 2600 - 100 = 2500.
    EXPECT_DOUBLE_EQ(double(netBasic(2600, 100, 1, 26)), 2500.0);
}

TEST(WageRules, UsdEquivalentPercentageAndBaseRate)
{
    // 1000 / 3 = 333.33, plus the 50 already in US$, gives 383.33.
    EXPECT_DOUBLE_EQ(double(*usdEquivalent(1000, 3, 50)), 383.33);
    EXPECT_FALSE(usdEquivalent(1000, 0, 50)) << "a market rate of 0 is refused";
    EXPECT_EQ(percentCaption(40), "ZWG = 60% of US$");
    // The caption shows the remainder to 100, with the decimal appearing only when there is one:
    // 60%, but 74.5%.
    EXPECT_EQ(percentCaption(25.5L), "ZWG = 74.5% of US$");
    // The stored base rate is rounded to a whole number, so .56 goes up and .49 goes down.
    EXPECT_DOUBLE_EQ(double(storedBaseRate(1234.56L)), 1235.0);
    EXPECT_DOUBLE_EQ(double(storedBaseRate(1234.49L)), 1234.0);
    // 520 / 26 = 20 a day, and 26 - 2 = 24 days remain, giving 480.
    EXPECT_DOUBLE_EQ(double(*miningUsdSalary(26, 2, 520, 26)), 480.0);
    EXPECT_FALSE(miningUsdSalary(26, 2, 520, 0));
}

TEST(WageRules, LineValuesFromQuantity)
{
    // Fields not set here keep the defaults of LineInput, so each case sets only the rates its
    // line type depends on.
    auto line = [](QChar type, long double qty, long double coderate) {
        LineInput in;
        in.type = type;
        in.code = 10;
        in.quantity = qty;
        in.coderate = coderate;
        return in;
    };
    LineInput overtime = line('O', 10, 1.5L);
    overtime.otrate = 2.00L;
    // Overtime multiplies three factors: 10 x 1.5 x 2.00 = 30.00.
    EXPECT_DOUBLE_EQ(double(lineAmount(overtime).amount), 30.00);
    overtime.quantity = 0;
    EXPECT_DOUBLE_EQ(double(lineAmount(overtime).amount), 0.0);

    LineInput both = line('O', 10, 1.5L);
    both.bothmode = true;
    both.currency = "B";
    both.usdotbase = 1.0L;
    both.zwgotbase = 3.0L;
    both.otrate = 2.0L;
    // In both-currency mode the two bases replace otrate: 10 x 1.5 x 1.0 = 15.00 in US$ and 10 x
    // 1.5 x 3.0 = 45.00 in the other. The otrate of 2.0 is set to show that it is ignored; it
    // would have given 30.00.
    const LineValue bv = lineAmount(both);
    EXPECT_DOUBLE_EQ(double(bv.usdamount), 15.00);
    EXPECT_DOUBLE_EQ(double(bv.amount), 45.00);

    LineInput leave = line('L', 3, 0);
    leave.lrate = 12.3456L;
    const LineValue lv = lineAmount(leave);
    // 3 x 12.3456 = 37.0368 is rounded to cents, but the rate returned with it keeps its four
    // decimals.
    EXPECT_DOUBLE_EQ(double(lv.amount), 37.04);
    EXPECT_DOUBLE_EQ(double(lv.rate), 12.3456);

    LineInput usdleave = line('C', 2, 0);
    usdleave.usdleaveline = true;
    usdleave.lrate = 10;
    usdleave.usdlrate = 4.5L;
    // The US$ leave rate wins over lrate: 2 x 4.5 = 9.00, not 2 x 10 = 20.00.
    EXPECT_DOUBLE_EQ(double(lineAmount(usdleave).amount), 9.00);

    LineInput plain = line('T', 4, 0);
    plain.amount = 123.45L;
    EXPECT_TRUE(lineAmount(plain).keep) << "a code without a rate keeps its typed amount";
    EXPECT_DOUBLE_EQ(double(lineAmount(plain).amount), 123.45);

    LineInput rated = line('T', 4, 2.5L);
    EXPECT_DOUBLE_EQ(double(lineAmount(rated).amount), 10.00);

    LineInput useDaily = line('U', 2, 0);
    useDaily.otrate = 5;
    useDaily.timehd = "H";
    useDaily.hpday = 8;
    // Hourly time brings in the hours per day: 2 x 8 x 5 = 80.00.
    EXPECT_DOUBLE_EQ(double(lineAmount(useDaily).amount), 80.00);

    LineInput tooBig = line('T', 100000000, 2);
    // An oversized quantity yields an amount of 0 instead of a huge product; 99999999 is the
    // largest whole quantity accepted.
    EXPECT_DOUBLE_EQ(double(lineAmount(tooBig).amount), 0.0);
    EXPECT_TRUE(quantityTooLarge(100000000));
    EXPECT_FALSE(quantityTooLarge(99999999));
}

TEST(WageRules, PostingOfLines)
{
    struct Case {
        const char* what;
        QChar type;
        double qty, amount, usd;
        double posted;
        bool written;
    } cases[] = {
        {"type T 0.004: rounds to nothing", 'T', 0.004, 0, 0, 0.0, false},
        {"type C 0.0055: three decimals", 'C', 0.0055, 0, 0, 0.005, true},
        {"type L 2.5", 'L', 2.5, 100, 0, 2.5, true},
        {"type O 1.239: cents", 'O', 1.239, 0, 0, 1.24, true},
        {"US$ amount only", 'T', 0, 0, 12, 0, true},
    };
    for (const Case& c : cases) {
        // The rounded quantity, not the typed one, goes on to linePosted. That is why 0.004 on a
        // type T line writes no row, whereas a US$ amount alone is enough to write one.
        const long double posted = postedQuantity(c.type, c.qty);
        EXPECT_NEAR(double(posted), c.posted, 1e-9) << c.what;
        EXPECT_EQ(linePosted(5, c.amount, c.usd, posted), c.written) << c.what;
    }
    EXPECT_FALSE(linePosted(0, 10, 0, 1)) << "no code, no row";
    // 2.5 x 40.1234 = 100.3085, rounded to 100.31.
    EXPECT_DOUBLE_EQ(double(cashInLieu(2.5L, 40.1234L)), 100.31);
}

TEST(WageRules, AllowanceCodesThatClearTheLine)
{
    for (const char* t : {"0", "100", "101"})
        EXPECT_TRUE(clearsAllowanceLine(t, "5")) << t;
    // An empty text clears the line only when the second argument is not empty.
    EXPECT_TRUE(clearsAllowanceLine("", "5"));
    EXPECT_FALSE(clearsAllowanceLine("", ""));
    EXPECT_FALSE(clearsAllowanceLine("5", ""));
    for (int code : {0, 101, 102, 401, 999})
        EXPECT_TRUE(clearingAllowanceCode(code)) << code;
    // The numeric check differs from the text check above: 100 clears as text but not as a code,
    // so the two can't be swapped.
    for (int code : {1, 100, 103, 400})
        EXPECT_FALSE(clearingAllowanceCode(code)) << code;
}

TEST(WageRules, DeductionCodeBoxes)
{
    struct Case {
        const char* text;
        std::optional<int> code;
    } cases[] = {{"", 0}, {"114", 114}, {"12ab", 12}, {"5 xy", 5}, {"abc", std::nullopt}, {"7", 7}};
    // Leading digits are read and the rest is dropped. Empty text means code 0, while text with no
    // leading digit gives no code at all; the two results must stay distinct.
    for (const Case& c : cases)
        EXPECT_EQ(deductionCodeFromText(c.text), c.code) << c.text;

    EXPECT_TRUE(typedDeductionCodeRefused(140));
    // Code 140 is where the two checks part: refused when typed, accepted when picked from the
    // list.
    EXPECT_FALSE(pickedDeductionCodeRefused(140));
    for (int code : {87, 141})
        EXPECT_FALSE(typedDeductionCodeRefused(code) || pickedDeductionCodeRefused(code)) << code;
    for (int code : {88, 139, 191})
        EXPECT_TRUE(typedDeductionCodeRefused(code) && pickedDeductionCodeRefused(code)) << code;
    EXPECT_TRUE(pickedDeductionCodeRefused(0));
}

TEST(WageRules, AutomaticMedicalAid)
{
    const qv::wage::SchemeRates rates{50, 100, 40, 80, 10, 20, 5, 15};
    MedicalMembers family;
    family.self = true;
    family.spouse = true;
    family.kids = 2;
    // Self, spouse and two kids: 50 + 40 + 2 x 10 = 110 for the employee and 100 + 80 + 2 x 20 =
    // 220 for the employer. A last argument of 0 means no employer limit.
    MedicalAid m = automaticMedicalAid(family, rates, 0, 0);
    EXPECT_DOUBLE_EQ(double(m.employee), 110);
    EXPECT_DOUBLE_EQ(double(m.employer), 220);
    // With a limit of 200 the excess is 20. There is no dependants' amount to take it from, so it
    // moves to the employee: 110 + 20 = 130.
    m = automaticMedicalAid(family, rates, 0, 200);
    EXPECT_DOUBLE_EQ(double(m.employer), 200);
    EXPECT_DOUBLE_EQ(double(m.dependants), 0);
    EXPECT_DOUBLE_EQ(double(m.employee), 130);

    MedicalMembers deps;
    deps.deps = 3;
    m = automaticMedicalAid(deps, rates, 2, 0);
    EXPECT_DOUBLE_EQ(double(m.dependants), 30);
    EXPECT_DOUBLE_EQ(double(m.employer), 30);

    // The employer's excess comes off the dependants while they cover it.
    deps.self = true;
    // The employer's 100 + 30 = 130 exceeds the limit by 10, so dependants drop from 30 to 20 and
    // the employee's 50 is untouched.
    m = automaticMedicalAid(deps, rates, 2, 120);
    EXPECT_DOUBLE_EQ(double(m.employer), 120);
    EXPECT_DOUBLE_EQ(double(m.dependants), 20);
    EXPECT_DOUBLE_EQ(double(m.employee), 50);

    MedicalMembers onEmployee;
    onEmployee.kidsOnEmployee = 1;
    // A kid on the employee costs both shares: 10 + 20 = 30.
    EXPECT_DOUBLE_EQ(double(automaticMedicalAid(onEmployee, rates, 0, 0).employee), 30);
}

TEST(WageRules, CategoryAllowance)
{
    const std::array<long double, 7> day{10, 11, 12, 13, 14, 15, 16};   // c11day0 .. c11day6
    // The lookup is not a plain index: 0 reads the first entry, 1 reads the last, and 2 to 6 read
    // the entry one below. Values outside 0 to 6 give 0.
    const std::pair<int, double> rates[] = {{0, 10}, {1, 16}, {2, 11}, {6, 15}, {7, 0}, {-1, 0}};
    for (const auto& [days, rate] : rates)
        EXPECT_DOUBLE_EQ(double(categoryDayRate(days, day)), rate) << days;
    // (15 - 52/26) x 26
    EXPECT_DOUBLE_EQ(double(*categoryAllowance(15, 52, 26, 26)), 338.0);
    EXPECT_FALSE(categoryAllowance(15, 52, 0, 26));
    // The line already holding the code wins over an earlier empty line.
    std::array<int, 10> codes{1, 0, 30, 0, 0, 0, 0, 0, 0, 0};
    std::array<long double, 10> amounts{5, 0, 7, 0, 0, 0, 0, 0, 0, 0};
    // Line numbers count from 1, which leaves 0 free to mean that no line is available, as in the
    // last check.
    EXPECT_EQ(categoryLine(codes, amounts, 30), 3);
    EXPECT_EQ(categoryLine(codes, amounts, 31), 2);
    codes.fill(1);
    amounts.fill(1);
    EXPECT_EQ(categoryLine(codes, amounts, 31), 0);
}

TEST(WageRules, LoanTextAndLeaveAllowance)
{
    // The larger loan loses its cents to rounding, while the smaller one keeps them.
    EXPECT_EQ(loanText(12345.67L), "12,346");
    EXPECT_EQ(loanText(9999.99L), "9,999.99");
    // The limit of 300 is itself allowed.
    EXPECT_TRUE(leaveAllowanceFeasible(300));
    EXPECT_FALSE(leaveAllowanceFeasible(300.001L));
    EXPECT_FALSE(leaveAllowanceFeasible(-1));
}

} // namespace
