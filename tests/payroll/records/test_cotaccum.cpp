// The company-total accumulators of the employee loop: the payslip kind, the statistics counts,
// the pay point's employee counts and the write-back currency totals read from the employee's
// month-to-date row, the money accumulators of a full run with the run's NEC codes.
#include "payrolltest.h"

#include "common/sharedvars.h"
#include "db/database.h"
#include "payroll/records/cotaccum.h"
#include "payroll/calc/earninglines.h"
#include "payroll/paygen/paygen.h"

#include <cstring>

using namespace qv;
using namespace qv::cot;

namespace {

// Each row names one combination of employee and payslip settings with the kind it must give.
// Several rows satisfy more than one rule on purpose: the percentage split also has flag Y, which
// alone would give Y, so its B proves that the split is tested first.
TEST(PayslipKind, FirstMatchingRuleWins)
{
    struct Case {
        const char* what;
        bool pcent, both, allusd;
        const char* flag68;
        int loaded;
        double usdsalary;
        const char* kind;
    };
    // The two T rows fix the limit: ten loaded lines still give B, eleven give T, and both
    // currencies turn that T back into B. The last row has flag N with a US$ salary of 100 and
    // expects M, so a US$ salary leads to B only together with certain flags.
    const Case cases[] = {
        {"percentage split", true, false, false, "Y", 0, 0, "B"},
        {"T with ten lines", false, false, false, "T", 10, 0, "B"},
        {"T with eleven lines", false, false, false, "T", 11, 0, "T"},
        {"T with eleven lines, both currencies", false, true, false, "T", 11, 0, "B"},
        {"K", false, false, false, "K", 0, 0, "B"},
        {"P", false, false, false, "P", 0, 0, "B"},
        {"D, printed bordered", false, false, false, "D", 0, 0, "B"},
        {"Y with a US$ salary", false, false, false, "Y", 0, 100, "B"},
        {"Y with a US$ salary, wholly US$", false, false, true, "Y", 0, 100, "Y"},
        {"M without US$ salary", false, false, false, "M", 0, 0, "M"},
        {"Y without US$ salary", false, false, false, "Y", 0, 0, "Y"},
        {"anything else", false, false, false, "N", 0, 100, "M"},
    };
    for (const Case& k : cases) {
        PayslipKindInput in;
        in.pcentsplit = k.pcent;
        in.bothcurr = k.both;
        in.allusd = k.allusd;
        in.p7flag68 = k.flag68;
        in.loadedcount = k.loaded;
        in.usdsalary = k.usdsalary;
        // The row's description is printed on a failure, since one loop runs all the combinations
        // and the line number alone would not tell them apart.
        EXPECT_EQ(payslipKindOf(in), QString(k.kind)) << k.what;
    }
}

TEST(AgeBand, FiftyFiveIsInNoBand)
{
    // The ages sit on both sides of each limit: 29 and 30, 39 and 40, 54 and 55. Band 0 means no
    // band, and it holds for 70 as well as for 55.
    const std::pair<int, int> cases[] = {{18, 1}, {29, 1}, {30, 2}, {39, 2}, {40, 3}, {54, 3}, {55, 0}, {70, 0}};
    for (const auto& [age, band] : cases) EXPECT_EQ(ageBandOf(age), band) << "age " << age;
}

// Common ground for the accumulator tests: an employee at the second of three pay points, paid
// monthly, with no other NEC codes yet. Each test changes only the settings its case depends on,
// so a new default here can alter the counts expected in many tests.
class CotAccumTest : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        resetPayGen();
        Context& c = ctx();
        // With three pay points, accumulators 1 to 3 belong to the pay points and 4 is the company
        // column. The employee is put at 2 so that a count landing at the first pay point or in
        // the company column shows up as an error.
        c.pptcount = 3;
        c.pptindex = 2;
        c.m1current = "Y";
        c.m1exemp = "N";
        c.m1sex = "M";
        c.empage = 35;
        c.m1taxind = "A";
        c.c2f6 = "N";
        c.c3finalfds = "N";
        c.c2pdaysleft = 5;
        c.c2paid = "M";
        c.p7flag68 = "Y";
        c.p7flag122 = "N";
        c.p7flag114 = "N";
        c.c2nec = "AGR";
        c.necslot2.clear();
        c.necslot3.clear();
        c.necslot4.clear();
        c.necslot5.clear();
        // The accumulators are reached through free functions and are not held by the fixture, so
        // they are emptied here; otherwise the sums of an earlier test would be carried into this
        // one.
        clearcompanyaccum();
        // Set after resetPayGen() above, so that the reset cannot undo these values.
        paygen().forecastpay = "Y";
        paygen().m1status = "N";
    }
    // The employee's month-to-date row as the write-back leaves it.
    void mtd(const QString& number, const QVariantMap& cols)
    {
        // A copy is taken because the caller's map is const; the company code and employee number
        // are then added, so a test lists only the money columns it needs.
        QVariantMap all = cols;
        all.insert("M3COMP", "ABC");
        all.insert("M3NUMBER", number);
        insertRow("QVMTD", all);
        commit();
    }
    const CototsAccum& at(int i) { return cototsaccum(i); }
};

TEST_F(CotAccumTest, StatisticsCountTheEmployeeAtHisPayPoint)
{
    Context& c = ctx();
    struct Case {
        const char* what;
        const char *sex, *forecast, *taxind, *blind;
        int age;
        const char* otherjob = "N";
    };
    // Sex, forecast, tax indicator and age are mixed over the four rows so that the expected
    // counts differ from one category to another. For example, the two forecast rows give c7fds 2
    // and the other two give c7normal 2.
    const Case cases[] = {
        {"male on a forecast aged 35", "M", "Y", "A", "N", 35},
        {"female on the period aged 29 with a directive", "F", "N", "D", "N", 29},
        {"blind on a forecast aged 55", "M", "Y", "B", "Y", 55},
        {"male on the period aged 45 with another job", "M", "N", "A", "N", 45, "Y"},
    };
    for (const Case& k : cases) {
        c.m1otherjob = k.otherjob;
        c.m1sex = k.sex;
        c.m1taxind = k.taxind;
        c.m1blind = k.blind;
        c.empage = k.age;
        // The year-end age is kept one above the present age: the employee aged 55 reaches 56 and
        // is the only one counted as aged, while the one aged 45 reaches 46 and is not.
        vars().yearendage = k.age + 1;
        paygen().forecastpay = k.forecast;
        // Nothing is cleared between the rows, so the counts checked below are the sums over all
        // four employees.
        startcounts();
    }
    const CototsAccum& p = at(2);
    EXPECT_EQ(p[c7male], 3);
    EXPECT_EQ(p[c7female], 1);
    EXPECT_EQ(p[c7age1], 1);
    EXPECT_EQ(p[c7age2], 1);
    EXPECT_EQ(p[c7age3], 1) << "45; 55 falls in no band";
    EXPECT_EQ(p[c7fds], 2);
    EXPECT_EQ(p[c7normal], 2) << "taxed on the period";
    EXPECT_EQ(p[c7otherjob], 1) << "only the one with another job: a directive is none";
    EXPECT_EQ(p[c7blind], 1);
    EXPECT_EQ(p[c7aged], 1) << "credit age above 55";
    EXPECT_EQ(p[c7taxdir], 2) << "indicators B and D";
    EXPECT_EQ(p[c7nprint], 4) << "payslip kind Y";
    EXPECT_EQ(at(1)[c7male], 0);
    EXPECT_EQ(at(4)[c7male], 0) << "the company sums come from the pay points";
}

TEST_F(CotAccumTest, PayslipCountsFollowTheCurrencyOfThePay)
{
    Context& c = ctx();
    // Flag M without a US$ salary gives kind M for all three calls; only the currency settings
    // change which print count goes up.
    c.p7flag68 = "M";
    c.bothmode = true;
    payemp().usdearn = "Y";
    startcounts();   // US$ pay, both currencies: a US$ payslip
    EXPECT_EQ(linesregs().payslipkind, "M") << "the kind the payslip steps read";
    c.bothmode = false;
    startcounts();   // kind M with US$ pay: a both-currency payslip
    payemp().usdearn = "N";
    // Kind M without US$ pay raises none of the three print counts checked below, so the totals
    // come from the first two calls alone.
    startcounts();   // nothing
    const CototsAccum& p = at(2);
    EXPECT_EQ(p[c7uprint], 1);
    EXPECT_EQ(p[c7bprint], 1);
    EXPECT_EQ(p[c7nprint], 0);
}

TEST_F(CotAccumTest, WriteBackTotalsComeFromTheMonthToDateRow)
{
    Context& c = ctx();
    addEmployee("00001");
    addEmployee("00002");
    // The first employee has plain figures only, the second also has the M3NST columns of a US$
    // part. Columns left out must add nothing to the totals.
    mtd("00001", {{"M3NETSAL", 1000}, {"M3EARNINGS", 200}, {"M3GROSS", 1200}, {"M3DEDNS", 100}, {"M3ODEDNS", 50},
                  {"M3PAYE", 150}, {"M3NET", 900}, {"M3YMEDEXP", 30}, {"M3CMEDEXP", 10}, {"M3ZWGADJUST", 1.5}});
    mtd("00002", {{"M3NETSAL", 500}, {"M3GROSS", 500}, {"M3NET", 480}, {"M3PAYE", 20}, {"M3NSTSAL", 300}, {"M3NSTSTAMT", 5},
                  {"M3NSTGR", 305}, {"M3NSTNET", 290}, {"M3NSTPAYE", 15}, {"M3NSTALLOW", 0}});
    // The employee number in the context selects the month-to-date row, so it must be set before
    // each call.
    c.m1number = "00001";
    addcountcategories();
    c.m1number = "00002";
    c.m1exemp = "B";   // counted in the year, not as in use
    addcountcategories();
    const CototsAccum& p = at(2);
    EXPECT_EQ(p[c7count], 2);
    EXPECT_EQ(p.year, 2);
    EXPECT_EQ(p.inuse, 1);
    // 1000 from the first row and 500 from the second. The net, 900 + 480 = 1380, is summed in the
    // same way.
    EXPECT_DOUBLE_EQ(double(p[c7rtsalary]), 1500);
    EXPECT_DOUBLE_EQ(double(p[c7rtgross]), 1700);
    EXPECT_DOUBLE_EQ(double(p[c7rtnet]), 1380);
    EXPECT_DOUBLE_EQ(double(p[c7rtpaye]), 170);
    EXPECT_DOUBLE_EQ(double(p[c7rtallows]), 200);
    // These counters count employees with an amount, not money: only the first row has M3EARNINGS,
    // while both have a net salary.
    EXPECT_EQ(p[c7rtnoallows], 1);
    EXPECT_EQ(p[c7rtnosalary], 2);
    EXPECT_DOUBLE_EQ(double(p[c7medexp]), 30);
    EXPECT_DOUBLE_EQ(double(p[c7cmedexp]), 10);
    EXPECT_DOUBLE_EQ(double(p[c7zwgadjust]), 1.5);
    // 300 of M3NSTSAL plus 5 of M3NSTSTAMT gives 305.
    EXPECT_DOUBLE_EQ(double(p[c7nstsal]), 305) << "US$ salary with the US$ short time";
    EXPECT_DOUBLE_EQ(double(p[c7nstgr]), 305);
    EXPECT_DOUBLE_EQ(double(p[c7nstnet]), 290);
    EXPECT_EQ(p[c7nstnogross], 1);
    EXPECT_EQ(p[c7nstnoamt], 1);
    // The second row does hold M3NSTALLOW, but with 0, and a zero amount does not count as an
    // allowance.
    EXPECT_EQ(p[c7nstnoallows], 0);
    EXPECT_TRUE(p.anynst);
    EXPECT_TRUE(p.anyrtgs);
    EXPECT_TRUE(at(4).anynst) << "the company column knows a US$ payment too";
}

TEST_F(CotAccumTest, EmployeePaidWhollyInUsdAddsHisPlainFiguresAsUsd)
{
    Context& c = ctx();
    // In this mode the plain columns stand for US$ pay: the row has no M3NSTSAL or M3NSTGR, yet
    // the 800 and 900 must arrive in the US$ totals.
    c.usdmode = true;
    addEmployee("00001");
    mtd("00001", {{"M3NETSAL", 800}, {"M3GROSS", 900}, {"M3NET", 850}, {"M3NSTNET", 850}, {"M3PAYE", 50}, {"M3EARNINGS", 100}});
    addcountcategories();
    const CototsAccum& p = at(2);
    EXPECT_DOUBLE_EQ(double(p[c7nstsal]), 800);
    EXPECT_DOUBLE_EQ(double(p[c7nstgr]), 900);
    EXPECT_DOUBLE_EQ(double(p[c7nstallow]), 100);
    EXPECT_DOUBLE_EQ(double(p[c7nstpaye]), 50);
    EXPECT_DOUBLE_EQ(double(p[c7rtgross]), 0) << "no ZWG gross for a US$ employee";
    EXPECT_DOUBLE_EQ(double(p[c7rtsalary]), 800) << "the plain month-to-date figures are always added";
    EXPECT_FALSE(p.anyrtgs);
}

TEST_F(CotAccumTest, EmployeePaidWhollyInUsdCountsOnHisOwnFiguresWithoutAUsdSplit)
{
    // His month-to-date row has no US$ side of a split: his own figures are his US$ pay, for the
    // counts as for the amounts. One with a net only (a loan above his pay) counts too.
    Context& c = ctx();
    c.usdmode = true;
    addEmployee("00001");
    addEmployee("00002");
    mtd("00001", {{"M3NETSAL", 800}, {"M3GROSS", 800}, {"M3NET", 760}, {"M3PAYE", 40}, {"M3DEDNS", 0}});
    // This row has a negative net and no gross, salary or PAYE. It must raise the counts of net
    // and deductions but leave those of gross and PAYE at 1.
    mtd("00002", {{"M3NET", -30}, {"M3DEDNS", 30}});
    c.m1number = "00001";
    addcountcategories();
    c.m1number = "00002";
    addcountcategories();
    const CototsAccum& p = at(2);
    EXPECT_DOUBLE_EQ(double(p[c7nstgr]), 800);
    // 760 from the first employee less 30 from the second; the negative net is added with its
    // sign.
    EXPECT_DOUBLE_EQ(double(p[c7nstnet]), 730);
    EXPECT_DOUBLE_EQ(double(p[c7nstpaye]), 40);
    EXPECT_DOUBLE_EQ(double(p[c7nstdedns]), 30);
    EXPECT_EQ(p[c7nstnogross], 1);
    EXPECT_EQ(p[c7nstnoamt], 1);
    EXPECT_EQ(p[c7nstnopaye], 1);
    EXPECT_EQ(p[c7nstnonet], 2);
    // The first employee's deductions are 0 and do not count, so the 1 comes from the second
    // employee.
    EXPECT_EQ(p[c7nstnodedns], 1);
    EXPECT_TRUE(p.anynst);
}

TEST_F(CotAccumTest, MoneyAccumulatorsOfAFullRun)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    addEmployee("00001");
    mtd("00001", {{"M3NETSAL", 1000}, {"M3BEN", 40}, {"M3EARNINGS", 200}, {"M3DEDNS", 100}, {"M3ODEDNS", 50}, {"M3PAYE", 103},
                  {"M3AIDS", 3}, {"M3STIME", 25}, {"M3STQTY", 2}, {"M3PENSIONE", 60}, {"M3NSSAE", 45}, {"M3NSSAC", 45},
                  {"M3NSSAI", 1000}, {"M3NECE", 12}, {"M3UNION", 8}, {"M3SAVINGS", 5}, {"M3MEDAIDE", 20},
                  {"M3MEDAIDDEP", 10}, {"M3MEDAIDC", 30}, {"M3NSTMEDAIDE", 4}, {"M3FUNE", 3}, {"M3LOANAMT", 70},
                  {"M3LOANBAL", 700}, {"M3ROUNDALL", 0.4}, {"M3ROUNDBF", 0.6}});
    // The salary now, 1100, differs from the last one, 1000, which makes the one basic change
    // expected in c7basicchg. The basic salary total takes this 1100, while c7netsal takes the
    // 1000 of the row.
    c.m1salary = 1100;
    e.lastsalary = 1000;
    // Leave value and loan interest are taken from the employee's working data, not from the
    // month-to-date row, which has no such column here.
    e.leavevalue = 250;
    e.loaninttotal = 7;
    c.p7flag125 = "Y";
    // Status E puts the employee among the early payments; the amount is the net pay of the run,
    // not a figure from the row.
    paygen().m1status = "E";
    paygen().netpay = 812.345;
    accumulatecompanytotals();
    const CototsAccum& p = at(2);
    EXPECT_EQ(p[c7basic], 1);
    EXPECT_DOUBLE_EQ(double(p[c7salary]), 1100);
    EXPECT_DOUBLE_EQ(double(p[c7netsal]), 1000);
    EXPECT_DOUBLE_EQ(double(p[c7ben]), 40);
    EXPECT_DOUBLE_EQ(double(p[c7leaveval]), 250);
    EXPECT_EQ(p[c7shorttime], 1);
    EXPECT_DOUBLE_EQ(double(p[c7stamt]), 25);
    EXPECT_DOUBLE_EQ(double(p[c7qtystime]), 2);
    EXPECT_DOUBLE_EQ(double(p[c7allows]), 200);
    EXPECT_EQ(p[c7paye], 1);
    // M3PAYE includes the AIDS levy, so the amount without it is 103 - 3 = 100.
    EXPECT_DOUBLE_EQ(double(p[c7payenoaids]), 100);
    EXPECT_DOUBLE_EQ(double(p[c7aidsamt]), 3);
    EXPECT_DOUBLE_EQ(double(p[c7roundall]), 0.4);
    EXPECT_EQ(p[c7pension], 1);
    EXPECT_EQ(p[c7early], 1);
    EXPECT_DOUBLE_EQ(double(p[c7earlyamt]), 812.34) << "net pay to the cent";
    EXPECT_EQ(p[c7nssa], 1);
    EXPECT_EQ(p[c7nonssa], 0);
    EXPECT_DOUBLE_EQ(double(p[c7nssai]), 1000);
    EXPECT_DOUBLE_EQ(double(p[c7loanint]), 7);
    EXPECT_EQ(p[c7loans], 1);
    EXPECT_DOUBLE_EQ(double(p[c7loanbal]), 700);
    EXPECT_EQ(p[c7basicchg], 1);
    EXPECT_EQ(p[c7nec], 1);
    EXPECT_EQ(p[c7union], 1);
    EXPECT_EQ(p[c7savings], 1);
    EXPECT_EQ(p[c7medaid], 2) << "once for each currency with a contribution";
    // 20 of the employee's contribution, 10 for dependants and 4 in US$ make 34. The 30 in
    // M3MEDAIDC is not part of this total.
    EXPECT_DOUBLE_EQ(double(p[c7medaidamt]), 34);
    EXPECT_EQ(p[c7fun], 1);
    EXPECT_DOUBLE_EQ(double(p[c7funamt]), 3);
}

TEST_F(CotAccumTest, SeparateAllowanceRunLeavesThePayAccumulatorsAlone)
{
    Context& c = ctx();
    // This switch marks the separate allowance run. The row still holds salary, NSSA and pension
    // amounts, so the zeros below prove that they are skipped, not just missing.
    c.c2f6 = "Y";
    addEmployee("00001");
    mtd("00001", {{"M3NETSAL", 1000}, {"M3PAYE", 50}, {"M3DEDNS", 10}, {"M3NSSAE", 45}, {"M3PENSIONE", 60}});
    accumulatecompanytotals();
    const CototsAccum& p = at(2);
    EXPECT_EQ(p[c7basic], 0);
    EXPECT_DOUBLE_EQ(double(p[c7netsal]), 0);
    EXPECT_EQ(p[c7nssa], 0);
    EXPECT_EQ(p[c7pension], 0);
    EXPECT_EQ(p[c7paye], 1) << "PAYE and deductions still accumulate";
    EXPECT_DOUBLE_EQ(double(p[c7dedns]), 10);
}

TEST_F(CotAccumTest, WeeklyPayrollCountsMonthEndDeductionsOnlyWhenTheirSwitchIsOff)
{
    Context& c = ctx();
    // The switches for month-end deductions matter here because the payroll is weekly and this is
    // not the month-end week. Both amounts are in the row, so only the switches explain why NEC
    // counts and pension does not.
    c.c2paid = "W";
    c.c2monthend = "N";
    c.c2f2 = "Y";   // pension at month end only
    c.c2f3 = "N";   // NEC every week
    addEmployee("00001");
    mtd("00001", {{"M3PENSIONE", 60}, {"M3NECE", 12}});
    accumulatecompanytotals();
    EXPECT_EQ(at(2)[c7pension], 0);
    EXPECT_EQ(at(2)[c7nec], 1);
}

TEST_F(CotAccumTest, SixthNecCodeTakesTheLastPlaceWithAMessage)
{
    Context& c = ctx();
    addEmployee("00001");
    // AGR is the company's own code and does not take the first place of the list, which goes to
    // N01. N01 to N04 fill places 0 to 3, and the repeated N02 adds nothing. N05 finds no room and
    // overwrites N04 in place 3; the last N04 is then unknown again and overwrites N05, so the
    // message appears twice.
    for (const char* nec : {"AGR", "N01", "N02", "N03", "N04", "N02", "N05", "N04"}) {
        c.m1nec = nec;
        accumulatecompanytotals();
    }
    const auto& necs = companyaccum().runnecs;
    EXPECT_EQ(necs[0], "N01");
    EXPECT_EQ(necs[2], "N03");
    EXPECT_EQ(necs[3], "N04") << "N05 took the last place, then N04 took it back";
    EXPECT_EQ(dialogs->texts().count("More Than 5 NEC Codes - Please contact Brelcove"), 2);
}

} // namespace

namespace {

TEST_F(CotAccumTest, UsdRoundingCountsForTwoCurrencyStaffOrAUsdOnlyPeriod)
{
    Context& c = ctx();
    addEmployee("00001");
    mtd("00001", {{"M3UROUNDALL", 0.3}, {"M3UROUNDBF", 0.2}});
    accumulatecompanytotals();   // ZWG only, ordinary period: not counted
    EXPECT_DOUBLE_EQ(double(at(2)[c7uroundall]), 0);
    // The entry belongs to the current period only, and it is cleared again before the third call
    // so that bothmode alone must make that call count.
    c.periodcurrency[size_t(c.c2period)] = "A";   // this period was paid wholly in US$
    accumulatecompanytotals();
    c.periodcurrency[size_t(c.c2period)].clear();
    c.bothmode = true;
    accumulatecompanytotals();
    // Two of the three calls count: 2 x 0.3 = 0.6, and 2 x 0.2 = 0.4 for the amount brought
    // forward.
    EXPECT_DOUBLE_EQ(double(at(2)[c7uroundall]), 0.6);
    EXPECT_DOUBLE_EQ(double(at(2)[c7uroundbf]), 0.4);
}

} // namespace

namespace {

// The figures of the month-to-date row the write-back has just written are kept as written, found
// by the names the row gave, whatever their order, text or address from one row to the next; and
// by the table's columns as they stand when its description is read again.
TEST_F(CotAccumTest, WrittenMonthToDateFiguresFollowTheNamesOfEachRow)
{
    Context& c = ctx();
    addEmployee("00001");
    c.m1number = "00001";
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, double>> row;
        double netsal, paye, gross;
        bool moveColumns = false;   // the table's columns are put in another order first
    };
    // The order of the rows matters, as each follows on from the one before. A figure missing from
    // a row must read as 0 and not keep its earlier value: the fourth row has no gross, so 0 is
    // expected and not the 330 of the third.
    const Case cases[] = {
        {"net salary, PAYE and gross", {{"m3netsal", 100}, {"m3paye", 10}, {"m3gross", 110}}, 100, 10, 110},
        {"the same names again", {{"m3netsal", 200}, {"m3paye", 20}, {"m3gross", 220}}, 200, 20, 220},
        {"the same places, other names", {{"m3gross", 330}, {"m3netsal", 300}, {"m3paye", 30}}, 300, 30, 330},
        {"a column that is none of the figures first", {{"m3otime", 5}, {"m3netsal", 400}, {"m3paye", 40}}, 400, 40, 0},
        {"a shorter row", {{"m3paye", 50}}, 0, 50, 0},
        {"a longer row", {{"m3netsal", 600}, {"m3paye", 60}, {"m3gross", 660}, {"m3net", 590}}, 600, 60, 660},
        {"the table's columns in another order", {{"m3netsal", 700}, {"m3paye", 70}, {"m3gross", 770}}, 700, 70, 770, true},
    };
    // The names in buffers of their own, written over for each row: the same addresses, other texts.
    char names[4][16] = {};
    // Both ways of keeping the figures run through the same rows: first the written row with
    // lower-case names in plain buffers, then the inserted row with upper-case names as QString.
    for (const bool inserted : {false, true}) {
        for (const Case& k : cases) {
            if (k.moveColumns) {
                // The company code goes after the net salary (its old place then holds text), and
                // back to the front for the second pass.
                Database& db = dm().ibquorin;
                db.exec(QStringLiteral("alter table qvmtd alter column m3comp position %1").arg(inserted ? 1 : 4));
                commit();
                // The description of the table read earlier still has the old column order; it is
                // dropped so that the next use reads the new one.
                db.forgetMeta();
            }
            if (inserted) {
                std::vector<std::pair<QString, QVariant>> row;
                for (const auto& [name, value] : k.row)
                    row.emplace_back(QString::fromLatin1(name).toUpper(), value);
                keepinsertedmtd(row);
            } else {
                std::vector<std::pair<const char*, QVariant>> row;
                for (size_t i = 0; i < k.row.size(); ++i) {
                    // A name must fit in 16 characters with its end mark, and a row may have at
                    // most four columns, or the copy runs past the buffers. Longer cases need
                    // larger buffers.
                    std::strcpy(names[i], k.row[i].first);
                    row.emplace_back(names[i], k.row[i].second);
                }
                keepwrittenmtd(row);
            }
            // The order is fixed: the row is kept first, then taken over, and only then read as
            // figures. No row is inserted in QVMTD for this employee, so the figures can only come
            // from what was kept.
            takewrittenmtd();
            const MtdFigures m = readmtdfigures();
            const std::string what = std::string(k.what) + (inserted ? " (inserted)" : " (written)");
            EXPECT_TRUE(m.found) << what << ": kept, not read back (he has no row)";
            EXPECT_DOUBLE_EQ(m.netsal, k.netsal) << what;
            EXPECT_DOUBLE_EQ(m.paye, k.paye) << what;
            EXPECT_DOUBLE_EQ(m.gross, k.gross) << what;
        }
    }
}

} // namespace
