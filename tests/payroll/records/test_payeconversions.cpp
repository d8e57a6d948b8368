// The US$ conversions of an employee's history written back by the PAYE calculation screens and
// the totals beside their history grid.
#include "payroll/records/payeconversions.h"

#include "payroll/payrolltest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Gives one employee six periods, each with rate 10 and currency E, so an expected US$ figure is
// the ZWG amount over ten unless a test changes a rate. A test inserts its QVTRAN rows, commits,
// calls convertperiods with the employee, the screen period and the semester, then checks both the
// returned totals and the stored columns.
class PayeConversions : public paytest::PayrollTest {
protected:
    // The base SetUp runs first because the context and the tables are used right after it. The
    // period arrays are indexed by the period number itself, so slot 0 stays untouched.
    void SetUp() override
    {
        PayrollTest::SetUp();
        Context& c = ctx();
        c.accesslevel = QStringLiteral("Y");
        c.viewyear = 2024;
        c.c2period = 6;
        for (int p = 1; p <= 6; ++p) {
            c.periodrate[size_t(p)] = 10;
            c.periodcurrency[size_t(p)] = QStringLiteral("E");
        }
        addEmployee(QStringLiteral("00001"));
    }

    // A two-currency row: ZWG gross 100 + benefits 20, ZWG PAYE 30, US$ gross 50, US$ PAYE 5.
    void addBoth(int period, const QString& paydate, double roundall = 0, double uroundall = 0)
    {
        // At the rate 10 this row converts to (100 + 20) / 10 = 12 gross and 30 / 10 = 3 PAYE.
        // T1CONVERTEDPAYE starts at 99, which no conversion here yields, so an overwritten row can
        // be told from one left alone; T1CONVERTEDGROSS starts null for the same purpose.
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", "ABC"}, {"T1NUMBER", "00001"}, {"T1YEAR", 2024}, {"T1PERIOD", period},
                                             {"T1PAYDATE", paydate}, {"T1ZIMORUSD", "U"}, {"T1RTGROSS", 100}, {"T1RTBEN", 20},
                                             {"T1RTPAYE", 30}, {"T1NSTGROSS", 50}, {"T1NSTBEN", 0}, {"T1NSTPAYE", 5},
                                             {"T1ROUNDALL", roundall}, {"T1UROUNDALL", uroundall}, {"T1CONVERTEDPAYE", 99}});
    }
    // A ZWG row keeps its amounts in T1GROSS, T1BEN and T1PAYE instead of the T1RT columns. The
    // fixed benefit of 1 shows up in sums: a gross of 200 counts as 201.
    void addZwg(int period, const QString& paydate, double gross, double paye)
    {
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", "ABC"}, {"T1NUMBER", "00001"}, {"T1YEAR", 2024}, {"T1PERIOD", period},
                                             {"T1PAYDATE", paydate}, {"T1ZIMORUSD", "Z"}, {"T1GROSS", gross}, {"T1BEN", 1},
                                             {"T1PAYE", paye}, {"T1CONVERTEDPAYE", 99}, {"T1CONVERTEDGROSS", 99}});
    }
    // The field name is pasted into the SQL and only the period is bound, so pass a plain column
    // name. One value comes back, which suits tests that insert a single row per period.
    QVariant tran(const char* field, int period)
    {
        commit();
        return scalar(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = '00001' and t1year = 2024 "
                                     "and t1period = ?")
                          .arg(QLatin1String(field)),
                      {period});
    }
};

TEST(PayeHistorySemester, TheSecondSemesterStartsInAprilIn2024AndInAugustIn2022And2023)
{
    struct Case {
        int year;
        const char* date;
        int sem;
    } cases[] = {{2024, "25/03/2024", 1}, {2024, "25/04/2024", 2}, {2023, "25/07/2023", 1}, {2023, "25/08/2023", 2},
                 {2022, "25/12/2022", 2}, {2025, "25/12/2025", 1}, {2024, "", 1}};
    // December 2025 still gives semester 1, so 2025 does not inherit the April start of 2024. A
    // row without a pay date also counts as semester 1.
    for (const Case& k : cases)
        EXPECT_EQ(historyRowSemester(k.year, QString::fromLatin1(k.date)), k.sem) << k.year << " " << k.date;
}

TEST_F(PayeConversions, ScreenPeriodOneHasNoGridTotalsButSumsEveryTwoCurrencyRow)
{
    addBoth(1, QStringLiteral("25/01/2024"), 0.5, 0.25);
    addBoth(2, QStringLiteral("25/02/2024"));
    commit();
    // No row lies before period 1, so the grid totals stay 0, the rounding included, although row
    // 1 carries 0.5.
    const PayeConversionResult r = convertperiods(QStringLiteral("00001"), 1, 1);
    EXPECT_TRUE(r.written);
    EXPECT_EQ(r.totals.gridgross, 0);
    EXPECT_EQ(r.totals.gridpaye, 0);
    EXPECT_EQ(r.totals.gridusdgross, 0);
    EXPECT_EQ(r.totals.gridusdpaye, 0);
    EXPECT_EQ(r.totals.zroundall, 0);
    // These sums ignore the screen period: both rows count, 2 x (100 + 20) = 240 gross and 2 x 30
    // = 60 PAYE, in ZWG and not converted.
    EXPECT_DOUBLE_EQ(r.totals.truezwlgross, 240);
    EXPECT_DOUBLE_EQ(r.totals.truezwlpaye, 60);
    EXPECT_TRUE(r.totals.bothshown);
    // Each row gets its own conversion at its period's rate.
    EXPECT_DOUBLE_EQ(tran("t1convertedgross", 1).toDouble(), 12);
    // Period 2 lies after the screen period and is converted all the same: 30 / 10 = 3 replaces
    // the 99.
    EXPECT_DOUBLE_EQ(tran("t1convertedpaye", 2).toDouble(), 3);
}

TEST_F(PayeConversions, RowsBeforeTheScreenPeriodMakeTheGridTotals)
{
    addBoth(1, QStringLiteral("25/01/2024"), 0.5, 0.25);
    addBoth(2, QStringLiteral("25/02/2024"), 0.5, 0.25);
    addBoth(3, QStringLiteral("25/03/2024"), 0.5, 0.25);
    insertRow(QStringLiteral("QVCOTOTS"), {{"C7COMP", "ABC"}, {"C7PPT", "999"}, {"C7TAXYEAR", 2024}, {"C7PERIOD", 2},
                                           {"C7USENOSTRA", "B"}});
    // A different rate for period 3 tells the rates apart: 120 / 20 = 6, where the rate of the
    // other periods would give 12.
    ctx().periodrate[3] = 20;
    commit();
    const PayeConversionResult r = convertperiods(QStringLiteral("00001"), 3, 1);
    // Only periods 1 and 2 count: 2 x 120 / 10 = 24 gross and 2 x 30 / 10 = 6 PAYE. The US$
    // figures are summed as stored, 2 x 50 = 100 and 2 x 5 = 10.
    EXPECT_DOUBLE_EQ(r.totals.gridgross, 24);
    EXPECT_DOUBLE_EQ(r.totals.gridpaye, 6);
    EXPECT_DOUBLE_EQ(r.totals.gridusdgross, 100);
    EXPECT_DOUBLE_EQ(r.totals.gridusdpaye, 10);
    EXPECT_DOUBLE_EQ(r.totals.zroundall, 1);
    EXPECT_DOUBLE_EQ(r.totals.uroundall, 0.5);
    EXPECT_DOUBLE_EQ(tran("t1convertedgross", 3).toDouble(), 6) << "at the rate of its own period";
    // The letter comes from the QVCOTOTS row of the same period; period 1 has no such row and its
    // column stays null.
    EXPECT_EQ(tran("t1usenostra", 2).toString().trimmed(), "B");
    EXPECT_TRUE(tran("t1usenostra", 1).isNull());
}

TEST_F(PayeConversions, AZwgOnlyEmployeeGetsNothingConvertedAndJustZwgSumsTheSemester)
{
    for (int p = 1; p <= 6; ++p) ctx().periodcurrency[size_t(p)] = QStringLiteral("N");
    addZwg(1, QStringLiteral("25/03/2024"), 100, 10);   // semester 1
    addZwg(2, QStringLiteral("25/04/2024"), 200, 20);   // April: semester 2
    addZwg(3, QStringLiteral("25/05/2024"), 300, 30);
    addZwg(4, QStringLiteral("25/06/2024"), 400, 40);   // the screen period itself is not summed
    commit();
    const PayeConversionResult r = convertperiods(QStringLiteral("00001"), 4, 2);
    // Semester 2 before screen period 4 leaves periods 2 and 3: (200 + 1) + (300 + 1) = 502 gross,
    // 20 + 30 = 50 PAYE.
    EXPECT_DOUBLE_EQ(r.totals.justzwlgross, 502);
    EXPECT_DOUBLE_EQ(r.totals.justzwlpaye, 50);
    EXPECT_FALSE(r.totals.bothshown);
    EXPECT_EQ(r.totals.lastletter, "Z");
    for (int p = 1; p <= 4; ++p) {
        // The 99 must be gone from every row, the screen period's included. A null column would
        // also read as 0 here.
        EXPECT_EQ(tran("t1convertedpaye", p).toDouble(), 0) << p;
        EXPECT_EQ(tran("t1convertedgross", p).toDouble(), 0) << p;
    }
}

TEST_F(PayeConversions, ARowWithoutARateIsNotConverted)
{
    // A zero rate must not be divided by: the row adds nothing to the grid and its old converted
    // PAYE of 99 does not survive.
    ctx().periodrate[1] = 0;
    addBoth(1, QStringLiteral("25/01/2024"));
    commit();
    const PayeConversionResult r = convertperiods(QStringLiteral("00001"), 2, 1);
    EXPECT_EQ(r.totals.gridgross, 0);
    EXPECT_EQ(tran("t1convertedpaye", 1).toDouble(), 0);
}

TEST_F(PayeConversions, EnquiryAccessWritesNothingButKeepsTheTotals)
{
    // Access level E separates calculating from storing: the totals are still 120 / 10 = 12 and 30
    // / 10 = 3, while the row keeps its starting 99 and null.
    ctx().accesslevel = QStringLiteral("E");
    addBoth(1, QStringLiteral("25/01/2024"));
    commit();
    const PayeConversionResult r = convertperiods(QStringLiteral("00001"), 2, 1);
    EXPECT_FALSE(r.written);
    EXPECT_DOUBLE_EQ(r.totals.gridgross, 12);
    EXPECT_DOUBLE_EQ(r.totals.gridpaye, 3);
    EXPECT_DOUBLE_EQ(tran("t1convertedpaye", 1).toDouble(), 99) << "the stored value stays";
    EXPECT_TRUE(tran("t1convertedgross", 1).isNull());
}

TEST_F(PayeConversions, EarningsLinesOfTheCurrentPeriodInACompanyPayingInBothCurrencies)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("E");
    // With the current period equal to the screen period, the lines converted are those in QVEARN.
    c.c2period = 2;
    c.c3crossrate = 4;
    insertRow(QStringLiteral("QVALLOW"), {{"A1COMP", "ABC"}, {"A1ALLOW", 5}, {"A1NSTFLAG", "N"}});
    insertRow(QStringLiteral("QVALLOW"), {{"A1COMP", "ABC"}, {"A1ALLOW", 6}, {"A1NSTFLAG", "B"}});
    insertRow(QStringLiteral("QVALLOW"), {{"A1COMP", "ABC"}, {"A1ALLOW", 7}, {"A1NSTFLAG", "Y"}});
    addEarn(1, 5, 100);
    addEarn(2, 6, 100);
    addEarn(3, 7, 100);
    // The line whose allowance has flag B carries its own US$ amount, and that 15 is expected as
    // the result, not 100 / 4.
    exec(QStringLiteral("update qvearn set e2ntsamt = 15 where e2seq = 2"));
    commit();
    convertperiods(QStringLiteral("00001"), 2, 1);
    commit();
    auto conv = [&](int seq) { return scalar(QStringLiteral("select e2convertedamt from qvearn where e2seq = ?"), {seq}); };
    // Flag N divides by the cross rate, 100 / 4 = 25; the period rate of 10 would have given 10.
    EXPECT_DOUBLE_EQ(conv(1).toDouble(), 25);
    EXPECT_DOUBLE_EQ(conv(2).toDouble(), 15);
    EXPECT_TRUE(conv(3).isNull()) << "a US$ line is left alone";

    // Without a cross rate the line is not divided by it.
    c.c3crossrate = 0;
    convertperiods(QStringLiteral("00001"), 2, 1);
    commit();
    EXPECT_EQ(conv(1).toDouble(), 0);

    // A company that does not pay in both currencies converts no line.
    c.p7flag122 = QStringLiteral("N");
    c.c3crossrate = 4;
    // Earlier calls left amounts in the column, so it is emptied first; a null afterwards then
    // proves that nothing was written.
    exec(QStringLiteral("update qvearn set e2convertedamt = null"));
    commit();
    convertperiods(QStringLiteral("00001"), 2, 1);
    commit();
    EXPECT_TRUE(conv(1).isNull());
}

TEST_F(PayeConversions, APastPeriodConvertsItsZwgLinesAndCodeZero)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("E");
    // Screen period 2 now lies before current period 5, so the lines come from QVYTDALLOW and the
    // result goes to Y1JUSTRTGS.
    c.c2period = 5;
    c.c3crossrate = 8;
    insertRow(QStringLiteral("QVALLOW"), {{"A1COMP", "ABC"}, {"A1ALLOW", 5}, {"A1NSTFLAG", "N"}});
    insertRow(QStringLiteral("QVALLOW"), {{"A1COMP", "ABC"}, {"A1ALLOW", 0}, {"A1NSTFLAG", "Y"}});
    insertRow(QStringLiteral("QVALLOW"), {{"A1COMP", "ABC"}, {"A1ALLOW", 6}, {"A1NSTFLAG", "Y"}});
    for (auto [seq, code] : {std::pair{1, 5}, std::pair{2, 0}, std::pair{3, 6}})
        insertRow(QStringLiteral("QVYTDALLOW"), {{"Y1COMP", "ABC"}, {"Y1NUMBER", "00001"}, {"Y1YEAR", 2024}, {"Y1PERIOD", 2},
                                                 {"Y1SEQ", seq}, {"Y1ALLOW", code}, {"Y1AMT", 80}});
    commit();
    convertperiods(QStringLiteral("00001"), 2, 1);
    commit();
    auto conv = [&](int seq) { return scalar(QStringLiteral("select y1justrtgs from qvytdallow where y1seq = ?"), {seq}); };
    // The cross rate is used for past periods too: 80 / 8 = 10, where the period rate would give
    // 8.
    EXPECT_DOUBLE_EQ(conv(1).toDouble(), 10);
    EXPECT_DOUBLE_EQ(conv(2).toDouble(), 10) << "code 0 whatever its flag";
    EXPECT_TRUE(conv(3).isNull());
}

} // namespace
