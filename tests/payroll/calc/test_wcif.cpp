// WCIF: the insurable earnings of an employee and period from the year-to-date tables, and the
// WCIF of each pay point at the rates of the councils in use, written to QVPPT.
#include "payroll/calc/wcif.h"

#include "common/context.h"
#include "payroll/rules/payrun.h"
#include "payrolltest.h"
#include "common/flagtexts.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

using qv::flagtext::Y;
using qv::flagtext::N;

// Fixture for the earnings tests: period 3 of 2023, company council "Com", and allowance and
// deduction tables indexed by code. A test sets the currency mode, adds year-to-date rows, commits
// and calls insurable(). The results are then read from the shared payemp().
class Wcif : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        // The employee and pay run records are reached through global accessors and outlive a
        // test, so both are cleared here; otherwise totals of an earlier test could enter the next
        // one.
        clearPayEmployee();
        payrun() = PayRun{};
        Context& c = ctx();
        c.viewyear = 2023;
        c.viewperiod = 3;
        // At a rate of 1, local and US$ amounts weigh the same; tests about conversion set their
        // own rate.
        c.c3crossrate = 1;
        c.c2nec = QStringLiteral("Com");
        c.c2paydate = QStringLiteral("25/03/2023");
        addCouncil(QStringLiteral("Com"), 1.25);
        addCouncil(QStringLiteral("Min"), 2.0);
        addCouncil(QStringLiteral("Agr"), 0.5);
        // Regular allowances of the insurable types 30 (local), 31 (US$), 32 (both currencies);
        // 33 is overtime, 34 is not regular.
        for (int code : {30, 31, 32, 33, 34}) {
            c.allowreg[size_t(code)] = Y;
            c.allowtypes[size_t(code)] = QStringLiteral("T");
            c.allowusd[size_t(code)] = N;
        }
        c.allowusd[31] = Y;
        c.allowusd[32] = QStringLiteral("B");
        c.allowtypes[33] = QStringLiteral("O");
        c.allowreg[34] = N;
        // Short-time deductions: 40 local, 41 US$; 96 and 116 never count; 42 is no short time.
        for (int code : {40, 41, 42, 96, 116}) {
            // Codes 96 and 116 get the same short-time type as 40 and 41, so only their code
            // numbers can keep them out of the total.
            c.dedntype[size_t(code)] = QStringLiteral("S");
            c.dednusd[size_t(code)] = N;
        }
        c.dednusd[41] = Y;
        c.dedntype[42] = QStringLiteral("T");
    }

    void addCouncil(const QString& code, double wcif)
    {
        // N2WCIF is a percentage: 1.25 on 1,000.00 gives 12.50.
        insertRow(QStringLiteral("QVNEC"), {{"N2NEC", code}, {"N2NAME", code + QStringLiteral(" council")}, {"N2WCIF", wcif}});
    }
    // The row takes its year from ctx().viewyear at the time of the call, so a test for another
    // year must change viewyear first. rtgs is the local part of a line in both currencies, and
    // seq tells apart rows of one period.
    void addYtdAllow(int period, int seq, int code, double amt, double rtgs = 0, const QString& money = QStringLiteral("N"),
                     const QString& number = QStringLiteral("00001"), const QString& comp = QStringLiteral("ABC"))
    {
        insertRow(QStringLiteral("QVYTDALLOW"), {{"Y1COMP", comp}, {"Y1NUMBER", number}, {"Y1YEAR", ctx().viewyear},
                                                 {"Y1PERIOD", period}, {"Y1SEQ", seq}, {"Y1ALLOW", code}, {"Y1AMT", amt},
                                                 {"Y1RTGSAMT", rtgs}, {"Y1MONEY", money}});
    }
    void addYtdDedn(int period, int seq, int code, double amt, const QString& comp = QStringLiteral("ABC"))
    {
        insertRow(QStringLiteral("QVYTDDEDN"), {{"Y2COMP", comp}, {"Y2NUMBER", QStringLiteral("00001")}, {"Y2YEAR", ctx().viewyear},
                                                {"Y2PERIOD", period}, {"Y2SEQ", seq}, {"Y2DEDN", code}, {"Y2AMT", amt}});
    }
    // The report's calling order for the current employee and the viewed period.
    void insurable(double netsal, double usdsal = 0)
    {
        PayEmployee& e = payemp();
        e.zwgstdedns = e.usdstdedns = e.wcifallow = e.wcifusdallow = e.wcifcompare = 0;
        ctx().netsal = netsal;
        ctx().m1nstsal = usdsal;
        d363accumallows();
        d369accumstime();
        d367calcwcifamt();
    }
    // Writes the slot of the viewed period, so viewperiod must be set before. "N" is a
    // local-currency period, "E" one in both currencies.
    void setMode(const char* mode) { ctx().periodcurrency[size_t(ctx().viewperiod)] = QString::fromLatin1(mode); }
};

// ---- insurable earnings of one employee and period -------------------------------------------

TEST_F(Wcif, AllowancesCountOnlyWhenAboveTheSalary)
{
    setMode("N");
    addYtdAllow(3, 1, 30, 600);
    // In mode "N" the US$ type goes into the same sum as the local one: 600 + 400 = 1,000. Each of
    // the 5,000 rows below fails one condition, and a single one let through would push the sum
    // far past the salary.
    addYtdAllow(3, 2, 31, 400);
    addYtdAllow(3, 3, 33, 5000);   // overtime
    addYtdAllow(3, 4, 34, 5000);   // not regular
    addYtdAllow(2, 1, 30, 5000);   // another period
    addYtdAllow(3, 5, 30, 5000, 0, QStringLiteral("N"), QStringLiteral("00002"));   // another employee
    addYtdAllow(3, 1, 30, 5000, 0, QStringLiteral("N"), QStringLiteral("00001"), QStringLiteral("XYZ"));   // another company
    commit();

    insurable(1000);   // allowances 1,000 equal to the salary: not added
    EXPECT_DOUBLE_EQ(double(payemp().wcifallow), 1000.0);
    EXPECT_DOUBLE_EQ(double(payemp().wcifbase), 1000.0);
    EXPECT_EQ(payemp().wcifallowflag, N);
    EXPECT_DOUBLE_EQ(double(payemp().wcifcompare), 1000.0);

    insurable(999.99);   // one cent less salary: added in full
    // 999.99 + 1,000 = 1,999.99: the whole allowance sum goes in, not just the excess over the
    // salary. The tolerance allows for binary fractions.
    EXPECT_NEAR(double(payemp().wcifbase), 1999.99, 1e-9);
    EXPECT_EQ(payemp().wcifallowflag, Y);
    EXPECT_DOUBLE_EQ(double(payemp().wcifusdbase), 0.0);
}

TEST_F(Wcif, ShortTimeLeavesOutCodes96And116)
{
    setMode("N");
    addYtdDedn(3, 1, 40, 50);
    addYtdDedn(3, 2, 41, 20);
    addYtdDedn(3, 3, 42, 300);   // not short time
    addYtdDedn(3, 4, 96, 400);
    addYtdDedn(3, 5, 116, 500);
    addYtdDedn(4, 1, 40, 600);   // another period
    addYtdDedn(3, 1, 40, 700, QStringLiteral("XYZ"));
    commit();
    insurable(1000);
    EXPECT_DOUBLE_EQ(double(payemp().zwgstdedns), 50.0);
    EXPECT_DOUBLE_EQ(double(payemp().usdstdedns), 20.0);
    // 1,000 - 50 - 20: in a local-currency period the US$ short time also comes off the local
    // base, unconverted.
    EXPECT_DOUBLE_EQ(double(payemp().wcifbase), 930.0);
}

TEST_F(Wcif, ShortTimeOfTheEmployeeBeforeIsNotTaken)
{
    // What the pay run's deduction load left for another employee plays no part.
    setMode("N");
    // If this leftover were used, the base would be 600 or 550 instead of 1,000 - 50 = 950.
    payemp().shorttimetotal = 400;
    addYtdDedn(3, 1, 40, 50);
    commit();
    insurable(1000);
    EXPECT_DOUBLE_EQ(double(payemp().wcifbase), 950.0);
}

TEST_F(Wcif, BothCurrenciesCompareInUsd)
{
    // Mode "E" at 10 local units per US$: salary 1,000 local + US$ 100 = US$ 200; allowances:
    // local 600 (US$ 60), US$ 50, and a line in both currencies that counts only its local 700.
    setMode("E");
    ctx().c3crossrate = 10;
    addYtdAllow(3, 1, 30, 600);
    addYtdAllow(3, 2, 31, 50);
    addYtdAllow(3, 3, 32, 999, 700);
    // Short time comes off each currency before the comparison: (1,000 - 100) / 10 = 90 and 100 -
    // 10 = 90. Without it the salary side would be 200 rather than 180 and the equal case would
    // not be reached.
    addYtdDedn(3, 1, 40, 100);   // local short time
    addYtdDedn(3, 2, 41, 10);    // US$ short time
    commit();
    insurable(1000, 100);
    // A reference to the shared record, so after the second insurable() below it shows the new
    // figures.
    PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(double(e.wcifallow), 1300.0);
    EXPECT_DOUBLE_EQ(double(e.wcifusdallow), 50.0);
    EXPECT_DOUBLE_EQ(double(e.wcifcompare), 180.0);   // 130 + 50
    EXPECT_DOUBLE_EQ(double(e.wcifsalusd), 180.0);    // 90 + 90: equal, so not added
    EXPECT_EQ(e.wcifallowflag, N);
    EXPECT_DOUBLE_EQ(double(e.wcifbase), 900.0);
    EXPECT_DOUBLE_EQ(double(e.wcifusdbase), 90.0);

    // The salary side is now 890 / 10 + 90 = 179, below the 180 of allowances. Each currency's
    // allowances then go to the base of that currency, without conversion.
    insurable(990, 100);   // one local unit less: the allowances go in
    EXPECT_EQ(e.wcifallowflag, Y);
    EXPECT_DOUBLE_EQ(double(e.wcifbase), 890.0 + 1300.0);
    EXPECT_DOUBLE_EQ(double(e.wcifusdbase), 90.0 + 50.0);
}

TEST_F(Wcif, BothCurrenciesWithoutARateDoNotDivideByZero)
{
    setMode("E");
    ctx().c3crossrate = 0;
    addYtdAllow(3, 1, 30, 600);
    commit();
    insurable(500, 10);
    // With no rate the local amount enters the comparison undivided: 600 against 500 + 10 = 510,
    // so the allowances are added.
    EXPECT_DOUBLE_EQ(double(payemp().wcifcompare), 600.0);
    EXPECT_DOUBLE_EQ(double(payemp().wcifsalusd), 510.0);
    EXPECT_EQ(payemp().wcifallowflag, Y);
}

TEST_F(Wcif, ZwlPeriodsOf2024AreRestatedInZwg)
{
    Context& c = ctx();
    // Set before the rows are added, because addYtdAllow() stamps them with this year.
    c.viewyear = 2024;
    c.c3zigrate = 0;   // none of its own: the fixed rate 2498.7242
    c.periodprezig[3] = Y;
    setMode("N");
    addYtdAllow(3, 1, 30, 2498.7242 * 400);
    addYtdAllow(3, 2, 30, 25, 0, QStringLiteral("A"));   // kept in US$: as it stands
    commit();
    insurable(100);
    // The first row divided by the fixed rate gives 400, and the "A" row adds its 25 unchanged.
    // The salary of 100 is not restated either, which makes the base 525.
    EXPECT_DOUBLE_EQ(double(payemp().wcifallow), 425.0);
    EXPECT_DOUBLE_EQ(double(payemp().wcifbase), 525.0);
}

// ---- pay points ----------------------------------------------------------------------------

class WcifPpt : public Wcif {
protected:
    void SetUp() override
    {
        Wcif::SetUp();
        Context& c = ctx();
        // P1TOTAL1 starts at 77, a figure no calculation here yields, so a row that was not
        // written can be recognised. Codes are three characters wide with leading blanks and must
        // match exactly.
        for (const char* ppt : {"  1", "  2", "999"})
            insertRow(QStringLiteral("QVPPT"), {{"P1COMP", QStringLiteral("ABC")}, {"P1PPT", QString::fromLatin1(ppt)},
                                               {"P1DESC", QStringLiteral("Pay point")}, {"P1TOTAL1", 77}});
        insertRow(QStringLiteral("QVPPT"), {{"P1COMP", QStringLiteral("XYZ")}, {"P1PPT", QStringLiteral("  1")},
                                           {"P1DESC", QStringLiteral("Other")}, {"P1TOTAL1", 77}});
        commit();
        // pptcount leaves out the totals entry "999", which sits in the slot just after the last
        // pay point.
        c.pptcount = 2;
        setEntry(1, "  1", 1234.56, 1300, 3, 2);
        setEntry(2, "  2", 2000, 2100, 1, 1);
        // The sums and counts of the two entries above: 1,234.56 + 2,000 = 3,234.56, 1,300 + 2,100
        // = 3,400, 3 + 1 and 2 + 1.
        setEntry(3, "999", 3234.56, 3400, 4, 3);
        c.necslot1 = QStringLiteral("Com");
        c.necslot2 = QStringLiteral("Min");
        c.necslot3 = QStringLiteral("Agr");
    }
    // Fills one table entry. d310wcifamt() stores sum1 as p1total2, sum0 as p1btotal1, staffcount
    // as p1count1, repamt2count as p1count2 and pptprinted as p1print; the worked WCIF goes to
    // p1total1.
    void setEntry(int i, const char* code, double wcifable, double first, int count1, int count2)
    {
        Context::PptEntry& e = ctx().ppttable[size_t(i)];
        e.pptcode = QString::fromLatin1(code);
        e.sum1 = wcifable;
        e.sum0 = first;
        e.staffcount = count1;
        e.repamt2count = count2;
        e.pptprinted = Y;
    }
    // Commits before reading. The column name is spliced into the statement because a name cannot
    // be bound as a parameter; company and code are bound.
    double stored(const char* field, const char* ppt, const char* comp = "ABC")
    {
        commit();
        return scalar(QStringLiteral("select %1 from qvppt where p1comp = ? and p1ppt = ?").arg(QString::fromLatin1(field)),
                      {QString::fromLatin1(comp), QString::fromLatin1(ppt)})
            .toDouble();
    }
};

// One total, a rate in per cent and the WCIF expected in whole cents.
struct RateCase {
    double total, rate, expected;
};

class WcifRate : public WcifPpt, public ::testing::WithParamInterface<RateCase> {};

TEST_P(WcifRate, CompanyCouncilOnly)
{
    const RateCase& k = GetParam();
    exec(QStringLiteral("update qvnec set n2wcif = ? where n2nec = 'Com'"), {k.rate});
    commit();
    ctx().ppttable[1].sum1 = k.total;
    // Picks the table entry that d311calcwcif() works on. SetUp left pptnectotals empty, so only
    // the company council's share, taken from sum1, is in the result.
    payrun().wcifpptentry = 1;
    d311calcwcif();
    EXPECT_DOUBLE_EQ(double(payrun().pptwcif), k.expected) << k.total << " at " << k.rate;
}

// The first case is 1,234.56 x 1.25 % = 15.432, giving 15.43. The last two show that a zero total
// or a zero rate gives zero.
INSTANTIATE_TEST_SUITE_P(Figures, WcifRate,
                         ::testing::Values(RateCase{1234.56, 1.25, 15.43}, RateCase{1000, 0.5, 5.00},
                                           RateCase{100.10, 0.5, 0.50},   // 0.5005: the half cent goes down
                                           RateCase{100.30, 0.5, 0.50},   // 0.5015
                                           RateCase{100.40, 0.5, 0.50}, RateCase{102, 0.5, 0.51},
                                           RateCase{0, 1.25, 0}, RateCase{1234.56, 0, 0}));

TEST_F(WcifPpt, FurtherCouncilsAddTheirTotalsAtTheirRates)
{
    // Indexed by table entry, then by council slot: slot 2 is "Min", slot 3 "Agr".
    payrun().pptnectotals[1][2] = 500;    // Min 2 %: 10.00
    payrun().pptnectotals[1][3] = 333;    // Agr 0.5 %: 1.665 -> 1.66
    payrun().wcifpptentry = 1;
    d311calcwcif();
    // Each council's amount is expected in cents before the adding: 27.09, where the unrounded
    // products would come to 27.097.
    EXPECT_DOUBLE_EQ(double(payrun().pptwcif), 15.43 + 10.00 + 1.66);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(WcifPpt, WritesEveryPayPointOfTheCompany)
{
    d310wcifamt();
    EXPECT_NEAR(stored("p1total1", "  1"), 15.43, 1e-5);
    EXPECT_NEAR(stored("p1total2", "  1"), 1234.56, 1e-4);
    EXPECT_DOUBLE_EQ(stored("p1btotal1", "  1"), 1300.0);
    EXPECT_EQ(stored("p1count1", "  1"), 3);
    EXPECT_EQ(stored("p1count2", "  1"), 2);
    EXPECT_NEAR(stored("p1total1", "  2"), 25.00, 1e-5);
    // The totals row is worked out like a pay point.
    EXPECT_NEAR(stored("p1total1", "999"), 40.43, 1e-5);
    EXPECT_DOUBLE_EQ(double(payrun().totwcif), 15.43 + 25.00 + 40.43);
    commit();
    EXPECT_EQ(scalar(QStringLiteral("select p1print from qvppt where p1comp = 'ABC' and p1ppt = '  2'")).toString(), Y);
    // Another company's row of the same code is not touched.
    EXPECT_DOUBLE_EQ(stored("p1total1", "  1", "XYZ"), 77.0);
}

TEST_F(WcifPpt, APayPointNoLongerStoredStillCountsInTheTotal)
{
    // Only the stored row goes; the entry in ppttable stays, and the calculation runs from that
    // table. Entry "999" after it must still be written.
    exec(QStringLiteral("delete from qvppt where p1comp = 'ABC' and p1ppt = '  2'"));
    commit();
    d310wcifamt();
    EXPECT_DOUBLE_EQ(double(payrun().totwcif), 15.43 + 25.00 + 40.43);
    EXPECT_NEAR(stored("p1total1", "999"), 40.43, 1e-5);
}

TEST_F(WcifPpt, AMissingCouncilGivesNoRateAndIsReportedOnce)
{
    // Slot 3 names a council that is not in the table; the council read before it (Min, 2 %) must
    // not lend it its rate.
    ctx().necslot3 = QStringLiteral("Gon");
    PayRun& r = payrun();
    r.pptnectotals[1][2] = 500;
    // At the 2 % of "Min" this would add 20.00 to pay point 1; the expected 25.43 leaves no room
    // for it. The slot 3 totals of the other two entries serve the same check.
    r.pptnectotals[1][3] = 1000;
    r.pptnectotals[2][3] = 1000;
    r.pptnectotals[3][2] = 500;
    r.pptnectotals[3][3] = 2000;
    d310wcifamt();
    EXPECT_NEAR(stored("p1total1", "  1"), 15.43 + 10.00, 1e-5);
    EXPECT_NEAR(stored("p1total1", "  2"), 25.00, 1e-5);
    EXPECT_NEAR(stored("p1total1", "999"), 40.43 + 10.00, 1e-5);
    const QStringList texts = dialogs->texts();
    // "Gon" has a total in all three entries, yet one message is expected for the whole run.
    // ASSERT stops the test here on a wrong count, so first() is not called on an empty list.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.first(), wcifNoCouncilText(QStringLiteral("Gon")));
}

TEST_F(WcifPpt, AMissingCompanyCouncilLeavesItsTotalOut)
{
    // necslot1 still holds "Com", so the expected 10.00 shows that the company's rate is looked up
    // by c2nec and not by the slot. The 500 of "Min" is still charged at 2 %.
    ctx().c2nec = QStringLiteral("Old");
    payrun().pptnectotals[1][2] = 500;
    payrun().wcifpptentry = 1;
    d311calcwcif();
    EXPECT_DOUBLE_EQ(double(payrun().pptwcif), 10.00);
    EXPECT_EQ(dialogs->texts(), QStringList{wcifNoCouncilText(QStringLiteral("Old"))});
}

} // namespace
