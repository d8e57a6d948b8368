// The run's line routines: the separate allowance line, short time, performance hours, the US$ twin
// of a deduction code, the "Negative All" line and the payslip line limits.
#include "payroll/calc/earninglines.h"

#include "payroll/records/controlaccum.h"
#include "payroll/paygen/paygen.h"
#include "payroll/calc/slots.h"
#include "payrolltest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Supplies the registers and pay switches that the line routines read and write. Most tests go
// through several pay modes in one body, so the starting state is kept in reset(), which they can
// call again between parts.
class EarningLines : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        reset();
    }
    // The employee's switches and registers afresh (the database stays).
    void reset()
    {
        // The context is changed field by field, so whatever is not named here keeps its value.
        // The structures at the end are assigned in place, so a reference to linesregs() taken
        // before a reset still works after it. The run's own data, such as the bonus codes and the
        // pay currency, is not touched.
        Context& c = ctx();
        c.c2f6 = QStringLiteral("N");
        c.p7flag122 = QStringLiteral("N");
        for (int code = 1; code < 300; ++code) {
            c.allowtypes[size_t(code)] = QStringLiteral("T");
            c.allowusd[size_t(code)] = QStringLiteral("N");
        }
        // The starting mode is ZWG alone. A test that picks another mode must also switch zwgonly
        // off.
        c.zwgonly = true;
        c.bothmode = c.pcentmode = c.usdmode = false;
        c.q1flag57 = QStringLiteral("N");
        c.q1flag34 = QStringLiteral("N");
        // 25 ZWG to one US$: the conversions in these tests divide or multiply by this figure.
        c.c3crossrate = 25;
        c.p7stimename = QStringLiteral("Short Time Hours");
        linesregs() = LinesRegisters{};
        payemp() = PayEmployee{};
    }
    // Switches to pay in both currencies. It has to come after reset(), which would undo it.
    void both()
    {
        Context& c = ctx();
        c.zwgonly = false;
        c.bothmode = true;
        c.p7flag122 = QStringLiteral("E");
    }
    // Gives the code and amount of each used slot in slot order, so a comparison checks the order
    // of the lines as well. Free slots, with code 0, are passed over.
    std::vector<std::pair<int, double>> slotLines()
    {
        std::vector<std::pair<int, double>> out;
        for (int i = 1; i <= 20; ++i)
            if (payemp().earnslots[size_t(i)].code != 0)
                out.emplace_back(payemp().earnslots[size_t(i)].code, payemp().earnslots[size_t(i)].amount);
        return out;
    }
};

TEST_F(EarningLines, PercentageSplitOfALine)
{
    // 40 percent stays in US$. For a US$ line of 100 the other 60 is turned into 60 x 25 = 1500
    // ZWG, and the value remains 100. A ZWG line is not split: it stays 100 ZWG, worth 100 / 25 =
    // 4 in US$.
    ctx().p7nstamt = 40;
    const SplitLine usd = pcentsplitline(100, QStringLiteral("T"), QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(usd.usd, 40);
    EXPECT_DOUBLE_EQ(usd.zwg, 1500);
    EXPECT_DOUBLE_EQ(usd.value, 100);
    const SplitLine zwg = pcentsplitline(100, QStringLiteral("T"), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(zwg.usd, 0);
    EXPECT_DOUBLE_EQ(zwg.zwg, 100);
    EXPECT_DOUBLE_EQ(zwg.value, 4);
    // Cash in lieu follows q1flag34, whatever its currency flag.
    EXPECT_DOUBLE_EQ(pcentsplitline(100, QStringLiteral("C"), QStringLiteral("Y")).usd, 0);
    // The switch now outweighs the line's "N": type "C" is split as a US$ line, and 40 of the 100
    // is US$.
    ctx().q1flag34 = QStringLiteral("Y");
    EXPECT_DOUBLE_EQ(pcentsplitline(100, QStringLiteral("C"), QStringLiteral("N")).usd, 40);
    // No cross rate: no division by zero.
    ctx().c3crossrate = 0;
    EXPECT_DOUBLE_EQ(pcentsplitline(100, QStringLiteral("T"), QStringLiteral("N")).value, 0);
}

TEST_F(EarningLines, ShortTimeLines)
{
    // Each case gives the mode, two switches, the short time as positive amounts, and the lines
    // expected. Code 3 is the usual line and code 116 the US$ one. With q1flag57 on, the 12.50
    // moves to 116 and code 3 stays at 0; a deduction line present puts it on both. When both
    // currencies have short time, plain two-currency pay shows the ZWG amount alone, and the
    // percentage split shows both.
    struct Case {
        const char* name;
        bool bothcurr, pcent;
        const char *q57, *dedn3;
        double zwgshort, usdshort;
        std::vector<std::pair<int, double>> lines;
    } cases[] = {
        {"ZWG only", false, false, "N", "N", 40, 0, {{3, -40}}},
        {"both, US$ only, no flag", true, false, "N", "N", 0, 12.5, {{3, -12.5}}},
        {"both, US$ only, deduction line", true, false, "N", "Y", 0, 12.5, {{3, -12.5}, {116, -12.5}}},
        {"both, US$ only, q1flag57", true, false, "Y", "N", 0, 12.5, {{3, 0}, {116, -12.5}}},
        {"both currencies", true, false, "N", "N", 30, 12.5, {{3, -30}}},
        {"percentage split", false, true, "N", "N", 30, 12.5, {{3, -30}, {116, -12.5}}},
    };
    for (const Case& k : cases) {
        // Without this the slots of the case before would still be taken, and its mode would still
        // be on.
        reset();
        Context& c = ctx();
        if (k.bothcurr) both();
        if (k.pcent) {
            c.zwgonly = false;
            c.pcentmode = true;
        }
        c.q1flag57 = QLatin1String(k.q57);
        payemp().dedn3present = QLatin1String(k.dedn3);
        payemp().zwgshortamt = k.zwgshort;
        payemp().usdshortamt = k.usdshort;
        addshorttime();
        EXPECT_EQ(slotLines(), k.lines) << k.name;
        for (int i = 1; i <= int(k.lines.size()); ++i) {
            EXPECT_EQ(payemp().earnslots[size_t(i)].keep, QStringLiteral("Y")) << k.name;
            // The name "Short Time Hours" is cut to its first 12 characters.
            EXPECT_EQ(linesregs().slotdesc[size_t(i)], QStringLiteral("Short Time H")) << k.name;
            EXPECT_EQ(linesregs().slotcost[size_t(i)], QStringLiteral("ADMIN")) << k.name;
        }
    }
}

TEST_F(EarningLines, ShortTimeLinesAreNotWrittenBackAndAFullTableIsReported)
{
    addEmployee(QStringLiteral("00001"));
    addEarn(1, 30, 100);
    commit();
    // Loads the stored line into the slots first, so the short-time line is added behind it.
    f237storeallow();
    payemp().zwgshortamt = 40;
    addshorttime();
    EXPECT_EQ(slotLines(), (std::vector<std::pair<int, double>>{{30, 100}, {3, -40}}));
    // Of the two slots just one is written back: the short-time line exists for the run alone, so
    // a second run would not find it and deduct it twice.
    f261postearnings();
    const auto rows = lines(QStringLiteral("QVEARN"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].code, 30);

    // Codes 41 to 60 take all the slots. The short-time amount of 40 is still set from above, so
    // the next call has a line to add and no place for it.
    for (int i = 1; i <= 20; ++i) payemp().earnslots[size_t(i)].code = 40 + i;
    addshorttime();
    EXPECT_EQ(dialogs->texts(),
              QStringList{QStringLiteral("Earnings lines full - code 3 amount -40.00 not added for Employee Number 00001")});
}

TEST_F(EarningLines, SeparateAllowanceByPayCurrency)
{
    Context& c = ctx();
    c.c2f6 = QStringLiteral("Y");
    payrun().bonuscode = 40;
    payrun().usdbonuscode = 260;
    // Kept as a helper because reset() puts all types and currency flags back, so the codes must
    // be marked again in the next part.
    auto codes = [&]() {
        c.allowtypes[40] = QStringLiteral("X");
        c.allowusd[260] = QStringLiteral("Y");
    };
    codes();
    LinesRegisters& r = linesregs();
    // The routine takes its input from the registers, not from arguments. The totals are not
    // cleared between calls, so two lines in a row add up.
    auto line = [&](int code, double amount) {
        r.linecode = code;
        r.lineamount = amount;
        r.linequantity = 1;
        addseparateallowance();
    };

    // PAYE in ZWG: the ZWG total and the bonus amount; type "X" is the second separate amount.
    qv::paygen().paycurrency = QStringLiteral("Z");
    line(40, 1000);
    EXPECT_DOUBLE_EQ(r.zwgseptotal, 1000);
    EXPECT_DOUBLE_EQ(r.bonusamt, 1000);
    EXPECT_DOUBLE_EQ(r.sepamt2, 1000);
    EXPECT_DOUBLE_EQ(r.sepamt1, 0);
    EXPECT_DOUBLE_EQ(payemp().p2irreg, 1000);
    EXPECT_DOUBLE_EQ(r.periodgross, 1000);
    EXPECT_EQ(r.seppaid, QStringLiteral("Y"));
    EXPECT_EQ(slotLines(), (std::vector<std::pair<int, double>>{{40, 1000}}));

    // Both currencies, PAYE in US$: a ZWG line counts in ZWG, its US$ value is the bonus.
    reset();
    codes();
    c.c2f6 = QStringLiteral("Y");
    both();
    qv::paygen().paycurrency = QStringLiteral("U");
    // 1001 ZWG / 25 = 40.04 US$. The separate total keeps the ZWG figure, while the bonus is held
    // in the currency in which PAYE is worked out.
    line(40, 1001);
    EXPECT_DOUBLE_EQ(r.zwgseptotal, 1001);
    EXPECT_DOUBLE_EQ(r.bonusamt, 40.04);
    EXPECT_DOUBLE_EQ(r.usdsepfigures, 1001);
    // ... and a US$ line is the US$ bonus.
    line(260, 50);
    EXPECT_DOUBLE_EQ(r.usdseptotal, 50);
    EXPECT_DOUBLE_EQ(r.usdbonusamt, 50);
    EXPECT_DOUBLE_EQ(r.sepamt1, 50);
    EXPECT_DOUBLE_EQ(r.sepamt2, 1001);
    EXPECT_DOUBLE_EQ(r.usdsepfigures, 1001);   // a US$ line is not added again

    // Non-taxable type: no irregular income.
    reset();
    c.allowtypes[41] = QStringLiteral("N");
    qv::paygen().paycurrency = QStringLiteral("U");
    // US$ pay alone: the 70 goes to the US$ total and leaves the ZWG total at 0, even though the
    // code has no US$ flag.
    c.usdmode = true;
    c.zwgonly = false;
    line(41, 70);
    EXPECT_DOUBLE_EQ(payemp().p2irreg, 0);
    EXPECT_DOUBLE_EQ(r.usdseptotal, 70);
    EXPECT_DOUBLE_EQ(r.zwgseptotal, 0);

    // Percentage split: the parts go to the split totals and no slot is taken.
    reset();
    c.zwgonly = false;
    c.pcentmode = true;
    c.p7nstamt = 40;
    c.allowusd[42] = QStringLiteral("Y");
    qv::paygen().paycurrency = QStringLiteral("U");
    // The same split as in the first test: 40 US$, and 60 x 25 = 1500 ZWG.
    line(42, 100);
    EXPECT_DOUBLE_EQ(r.lineusd, 40);
    EXPECT_DOUBLE_EQ(r.linezwg, 1500);
    EXPECT_DOUBLE_EQ(r.splitusdtotal, 40);
    EXPECT_DOUBLE_EQ(r.splitzwgtotal, 1500);
    EXPECT_TRUE(slotLines().empty());
}

TEST_F(EarningLines, UsdTwinOfADeductionCodeIsCreatedOnce)
{
    Context& c = ctx();
    // The twin's number is the code plus 220, here 265. Its name is the old one with "US$ " in
    // front, cut to 20 characters, which is why "Plan" ends as "Pl".
    c.dedndesc[45] = QStringLiteral("Canteen Meals Plan");
    c.dedntype[45] = QStringLiteral("A");
    c.dednshort[45] = QStringLiteral("Canteen");
    paygen().dednclass[45] = 3;
    // Another company already has a code 265. It must not be mistaken for the twin, so the ABC row
    // is still created.
    insertRow(QStringLiteral("QVDEDN"), {{"D1COMP", "XYZ"}, {"D1DEDN", 265}, {"D1DESC", "Other company"}});
    commit();
    c.dedncode = 45;
    c.rowamount = 12.5;
    ensureusdtwincode();
    // The routine changes dedncode itself, so whatever follows works with the US$ code. The row's
    // amount is noted under that code too.
    EXPECT_EQ(c.dedncode, 265);
    EXPECT_EQ(c.dedndesc[265], QStringLiteral("US$ Canteen Meals Pl"));
    EXPECT_EQ(c.dedncodetext[265], QStringLiteral("265"));
    EXPECT_EQ(c.dedntype[265], QStringLiteral("A"));
    EXPECT_EQ(c.dednshort[265], QStringLiteral("Canteen"));
    EXPECT_EQ(c.dednusd[265], QStringLiteral("Y"));
    EXPECT_EQ(paygen().dednclass[265], 3);
    EXPECT_DOUBLE_EQ(linesregs().twinamount[265], 12.5);
    commit();
    auto stored = [&]() {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select d1desc, d1type, d1short, d1nstflag from qvdedn where d1comp = 'ABC' "
                                                        "and d1dedn = 265"));
        QStringList rows;
        while (q.next())
            rows << (q.value(0).toString().trimmed() + "|" + q.value(1).toString().trimmed() + "|" + q.value(2).toString().trimmed() +
                     "|" + q.value(3).toString().trimmed());
        return rows;
    };
    EXPECT_EQ(stored(), QStringList{QStringLiteral("US$ Canteen Meals Pl|A|Canteen|Y")});
    // A later employee finds it: no second row, the stored one is left as it is.
    exec(QStringLiteral("update qvdedn set d1short = 'Kept' where d1comp = 'ABC' and d1dedn = 265"));
    commit();
    // The first call left 265 here, so the original code has to be set again before the second.
    c.dedncode = 45;
    ensureusdtwincode();
    commit();
    EXPECT_EQ(stored(), QStringList{QStringLiteral("US$ Canteen Meals Pl|A|Kept|Y")});
}

TEST_F(EarningLines, NegativeAllLineAndTotals)
{
    Context& c = ctx();
    // With three columns in use and the second one current, each amount is entered twice: in
    // column 2 and in the total column, 3 + 1 = 4.
    c.pptcount = 3;
    c.pptindex = 2;
    both();
    LinesRegisters& r = linesregs();
    clearpayslipdednlines();
    qv::paygen().twocurrlines = QStringLiteral("Y");
    r.dednlines[1] = {100, 50, QStringLiteral("PAYE"), QStringLiteral("N")};
    // linecounter is the next free line, not the last used one: the new line goes to 2 and the
    // counter moves on to 3.
    r.linecounter = 2;
    r.negativeamt = -75;
    addnegativeline();
    EXPECT_EQ(r.dednlines[2].code, 97);
    EXPECT_EQ(r.dednlines[2].desc, QStringLiteral("Negative All"));
    EXPECT_DOUBLE_EQ(r.dednlines[2].amount, -75);
    EXPECT_EQ(r.linecounter, 3);
    EXPECT_EQ(r.usdneglines, 1);
    for (int column : {2, 4}) {
        EXPECT_DOUBLE_EQ(r.negpay[size_t(column)], -75);
        EXPECT_DOUBLE_EQ(r.negpayall[size_t(column)], -75);
        EXPECT_EQ(r.negcount[size_t(column)], 1);
    }
    EXPECT_EQ(r.negcount[1], 0);
    // The US$ amounts have registers and counts of their own, so this call does not raise
    // negcount.
    r.usdnegativeamt = -3;
    addusdnegativeline();
    EXPECT_DOUBLE_EQ(r.usdnegpay[2], -3);
    EXPECT_EQ(r.usdnegcount[4], 1);

    // Without the two-currency mark the line has no code; a full list keeps the amount as overflow.
    qv::paygen().twocurrlines = QStringLiteral("N");
    addnegativeline();
    EXPECT_EQ(r.dednlines[3].code, 0);
    // The list ends at 20, so 21 means full. The amount goes to the overflow and is still counted,
    // which makes three in column 4: the first line, the one without a code, and this one.
    r.linecounter = 21;
    addnegativeline();
    EXPECT_DOUBLE_EQ(r.dednoverflow, -75);
    EXPECT_EQ(r.negcount[4], 3);
}

TEST_F(EarningLines, PayslipLineLimits)
{
    // usdpart stands for any pay mode other than ZWG alone. The last three figures are the two
    // limits for deduction lines and the number of allowance lines left after the call.
    struct Case {
        bool usdpart;
        const char *usdslip, *flag96, *flag68, *kind;
        int max1, max2, allows;
    } cases[] = {
        {true, "Y", "Y", "P", "Y", 10, 20, 10},
        {false, "Y", "Y", "B", "", 5, 5, 10},
        {true, "N", "N", "P", "", 13, 13, 10},
        {false, "N", "N", "B", "Y", 6, 6, 10},
        {false, "N", "N", "B", "M", 6, 6, 10},
        {false, "N", "N", "B", "B", 10, 10, 10},
        {false, "N", "N", "T", "T", 10, 10, 14},
    };
    for (const Case& k : cases) {
        Context& c = ctx();
        c.zwgonly = !k.usdpart;
        c.p7flag96 = QLatin1String(k.flag96);
        c.p7flag68 = QLatin1String(k.flag68);
        LinesRegisters& r = linesregs();
        qv::paygen().usdslip = QLatin1String(k.usdslip);
        r.payslipkind = QLatin1String(k.kind);
        // Set again for each case, because linelimits() cuts both counts down in place: 14 and 12
        // become 10 and 10. The "T" slip is the exception and keeps both as they are.
        r.allowlinecount = 14;
        r.dednlinecount = 12;
        linelimits();
        EXPECT_EQ(r.maxdednlines, k.max1) << k.flag68 << k.kind;
        EXPECT_EQ(r.maxdednlines2, k.max2) << k.flag68 << k.kind;
        EXPECT_EQ(r.allowlinecount, k.allows) << k.flag68 << k.kind;
        // The count is cut to 10 even where the limit is 5 or 6, so it is a separate rule from the
        // limits above.
        EXPECT_EQ(r.dednlinecount, k.allows == 14 ? 12 : 10);
    }
}

TEST_F(EarningLines, PerformanceHours)
{
    Context& c = ctx();
    c.c2useperform = QStringLiteral("Y");
    c.c2timehd = c.c2otimehd = QStringLiteral("H");
    c.c2hpday = 8;
    c.p7flag43 = QStringLiteral("D");
    // The values are the code, the amount and then the quantity. With c2useperform on, the
    // quantity is rounded to two decimals, 2.35.
    payemp().earnslots[1] = {30, 100, 2.3456, 0, 0, QStringLiteral("N")};
    payemp().daysworked = 20;
    LinesRegisters& r = linesregs();
    // With time kept in hours, the figures are taken as days and multiplied by the 8 hours: 2
    // becomes 16 and 0.5 becomes 4. The balance uses these new figures, 20 + 16 + 4 - 15 = 25, so
    // the conversion has to come first.
    r.normalhours = 2;
    r.overtimehours = 0.5;
    r.daysallocated = 15;
    performancehours();
    EXPECT_DOUBLE_EQ(payemp().earnslots[1].quantity, 2.35);
    EXPECT_DOUBLE_EQ(r.normalhours, 16);
    EXPECT_DOUBLE_EQ(r.overtimehours, 4);
    EXPECT_DOUBLE_EQ(r.daysbalance, 20 + 16 + 4 - 15);

    // Days: divided; the daily switches give the days worked alone; no hours per day, no change.
    c.c2timehd = c.c2otimehd = QStringLiteral("D");
    c.c2useperform = QStringLiteral("N");
    payemp().earnslots[1].quantity = 2.3456;
    // The reverse of the first half: 16 / 8 = 2 and 4 / 8 = 0.5. The quantity keeps its four
    // decimals, as c2useperform is now off.
    r.normalhours = 16;
    r.overtimehours = 4;
    c.p7flag14 = c.q1flag26 = QStringLiteral("Y");
    performancehours();
    EXPECT_DOUBLE_EQ(payemp().earnslots[1].quantity, 2.3456);
    EXPECT_DOUBLE_EQ(r.normalhours, 2);
    EXPECT_DOUBLE_EQ(r.overtimehours, 0.5);
    EXPECT_DOUBLE_EQ(r.daysbalance, 20);
    // Hours per day are the divisor here, so 0 must leave the 2 from the last call as it is.
    c.c2hpday = 0;
    performancehours();
    EXPECT_DOUBLE_EQ(r.normalhours, 2);
}

} // namespace
