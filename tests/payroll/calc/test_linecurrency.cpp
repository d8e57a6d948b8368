// Currency values of allowance and deduction lines and the 2024 restatement of ZWL in ZiG.
#include "payroll/calc/linecurrency.h"

#include "common/companytest.h"
#include "common/context.h"
#include "payroll/rules/payrun.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Sets up one pay line at a time, with its period, code, flags and rates, and checks how its
// amount is split between US$, ZWG and ZiG. Inputs go into ctx() and payemp(); the line routines
// answer in payemp(), while the b33 and b34 ones fill two reference arguments. For year-to-date
// lines, e180usedus leaves in y1money whether the line counts as US$, and e178usdvalues splits the
// amount by it; e177convertytdallow is tested on stored rows. SetUp starts from tables where no
// code is in use and the flags are local.
class LineCurrency : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        clearPayEmployee();
        // payrun() is shared state like the context: a convertamt left at "Y" by an earlier test
        // would change what e190allownstflag converts.
        payrun() = PayRun{};
        Context& c = ctx();
        c.m1number = QStringLiteral("00001");
        c.viewyear = 2024;
        c.c3zigrate = 2498.7242;
        c.allowtablescomp = QStringLiteral("ABC");   // the code tables below stand for the company's
        c.allowtypes.fill(QStringLiteral("T"));
        c.allowusd.fill(QStringLiteral("N"));
        c.dednusd.fill(QStringLiteral("N"));
        // 'X' means that the code is not used in the period. The tables are indexed by code and
        // then by period, so a test brings a code into use by setting a single cell, such as
        // allowmoney[7][1].
        for (auto& row : c.allowmoney) row.fill('X');
        for (auto& row : c.dednmoney) row.fill('X');
        c.periodprezig.fill(QStringLiteral("N"));
        c.periodcurrency.fill(QStringLiteral("N"));
        // Line amounts are divided by the period's rate, so 1 leaves them unchanged in tests that
        // are about flags.
        c.periodrate.fill(1);
        // Periods 1 and 2 are the ones still in ZWL; the others, period 3 among them, count as
        // being in ZiG already.
        c.periodprezig[1] = QStringLiteral("Y");
        c.periodprezig[2] = QStringLiteral("Y");
    }
    PayEmployee& e() { return payemp(); }
};

// ---- 2024 ZWL restated in ZiG -------------------------------------------------------------

struct Restatement {
    const char* routine;
    int year, period;
    const char* mode;
    const char* flag;
    double amount, expected;
};

TEST_F(LineCurrency, ZwlAmountsOf2024AreRestatedInZigByTheRoutinesRule)
{
    // Restated amounts are rounded to cents: 2,498.72 / 2,498.7242 gives 1.00 and 1,249.36 gives
    // 0.50. This takes a 2024 period marked as before ZiG and a line in local currency. Mode "N"
    // makes the line local whatever its flag, mode "A" keeps it as it is, and in mode "E" the flag
    // decides.
    const Restatement cases[] = {
        {"ded", 2024, 1, "N", "N", 2498.72, 1.00},
        {"ded", 2024, 1, "N", "N", 1249.36, 0.50},
        {"ded", 2024, 1, "N", "Y", 2498.72, 1.00},      // a local period converts whatever the flag
        {"ded", 2024, 1, "E", "N", 2498.72, 1.00},
        {"ded", 2024, 1, "C", "N", 1249.36, 0.50},
        {"ded", 2024, 1, "E", "Y", 2498.72, 2498.72},   // a US$ line stays
        {"ded", 2024, 1, "A", "N", 2498.72, 2498.72},
        {"ded", 2024, 3, "N", "N", 2498.72, 2498.72},   // a period already in ZiG
        {"ded", 2023, 1, "N", "N", 2498.72, 2498.72},   // another year
        {"comp", 2024, 2, "N", "N", 2498.72, 1.00},
        {"comp", 2024, 2, "E", "Y", 2498.72, 2498.72},
        {"allow", 2024, 1, "N", "N", 2498.72, 1.00},
        {"allow", 2024, 1, "E", "Y", 2498.72, 2498.72},
    };
    for (const Restatement& r : cases) {
        Context& c = ctx();
        c.viewyear = r.year;
        c.viewperiod = r.period;
        c.periodcurrency[size_t(r.period)] = QString::fromLatin1(r.mode);
        c.allowcode = 5;
        // At a rate of 1 the amount would come out unchanged, so an answer of 1.00 shows that the
        // routine used its own fixed rate.
        c.c3zigrate = 1;
        long double result = -1, result2 = -1;
        const QString routine = QString::fromLatin1(r.routine);
        if (routine == QLatin1String("ded"))
            b34convertdedrtgs(QString::fromLatin1(r.flag), result, r.amount, 7.5, result2);
        else if (routine == QLatin1String("comp"))
            b34convertcomprtgs(QString::fromLatin1(r.flag), result, r.amount, 7.5, result2);
        else
            b33convertallrtgs(QString::fromLatin1(r.flag), result, r.amount, 7.5, result2);
        const bool converted = r.expected != r.amount;
        EXPECT_DOUBLE_EQ(double(result), r.expected) << r.routine << " " << r.year << "/" << r.period << " " << r.mode << r.flag;
        // When the line is converted, both results hold the restated first amount; otherwise the
        // second one hands back the 7.5 that was passed in.
        EXPECT_DOUBLE_EQ(double(result2), converted ? r.expected : 7.5) << r.routine << " " << r.period << r.mode;
        EXPECT_DOUBLE_EQ(c.c3zigrate, 1) << "the period's own rate stays";
    }
}

// Every routine restates at the fixed rate of the changeover and leaves the period's own ZiG rate
// (or its absence) as it found it, for whatever is worked out after it.
TEST_F(LineCurrency, TheRoutinesLeaveThePeriodsOwnZigRate)
{
    Context& c = ctx();
    c.viewperiod = 1;
    c.periodcurrency[1] = QStringLiteral("N");
    c.allowcode = 5;
    c.dedncode = 91;
    c.dednmoney[91][1] = 'N';
    c.rowamount = 2498.72;
    e().linevalue = 2498.72;
    const char* routines[] = {"e195dednnstflag", "b33convertallrtgs", "b34convertdedrtgs", "b34convertcomprtgs"};
    // 0 stands for a period without a ZiG rate. If a routine divided by the period's own rate,
    // 27.5 would give 90.86 instead of 1.00, and 0 would be a division by zero.
    for (const double rate : {27.5, 0.0}) {
        for (const char* routine : routines) {
            c.c3zigrate = rate;
            const QString name = QString::fromLatin1(routine);
            long double result = 0, result2 = 0;
            if (name == QLatin1String("e195dednnstflag")) {
                e195dednnstflag();
                result = e().linezigamt;
            } else if (name == QLatin1String("b33convertallrtgs")) {
                b33convertallrtgs(QStringLiteral("N"), result, 2498.72, 0, result2);
            } else if (name == QLatin1String("b34convertdedrtgs")) {
                b34convertdedrtgs(QStringLiteral("N"), result, 2498.72, 0, result2);
            } else {
                b34convertcomprtgs(QStringLiteral("N"), result, 2498.72, 0, result2);
            }
            EXPECT_DOUBLE_EQ(double(result), 1.00) << routine << " at " << rate;
            EXPECT_DOUBLE_EQ(c.c3zigrate, rate) << routine;
        }
    }
}

// In a mode "E" period the currency of the period's leave rate decides for leave pay, not the flag
// passed in: "Y" is still restated while the rate is local, and "N" is kept once periodusdlrate is
// "U".
TEST_F(LineCurrency, LeavePayIsRestatedOnlyWhenItsRateWasLocal)
{
    Context& c = ctx();
    c.viewperiod = 1;
    c.periodcurrency[1] = QStringLiteral("E");
    c.allowtypes[30] = QStringLiteral("C");
    c.allowtypes[230] = QStringLiteral("C");
    long double r = 0, r2 = 0;
    c.allowcode = 30;
    b33convertallrtgs(QStringLiteral("Y"), r, 2498.72, 0, r2);   // the flag does not matter for leave pay
    EXPECT_DOUBLE_EQ(double(r), 1.00);
    c.periodusdlrate[1] = QStringLiteral("U");
    b33convertallrtgs(QStringLiteral("N"), r, 2498.72, 0, r2);
    EXPECT_DOUBLE_EQ(double(r), 2498.72);
    c.periodusdlrate[1] = QStringLiteral("N");
    // Code 230 has the same leave type and a local rate, yet its amount is kept: a code above 220
    // is US$ by its number, and that outranks the leave rule.
    c.allowcode = 230;
    b33convertallrtgs(QStringLiteral("N"), r, 2498.72, 0, r2);
    EXPECT_DOUBLE_EQ(double(r), 2498.72);
}

// ---- allowance and deduction lines --------------------------------------------------------

TEST_F(LineCurrency, AllowanceLineFlagByPeriodCodeAndType)
{
    Context& c = ctx();
    c.allowusd[230] = QStringLiteral("N");
    // The code table says "Y" for code 7 while its cell for period 1 says 'N', so the two sources
    // can be told apart: period 0 must give "Y" and period 1 "N".
    c.allowusd[7] = QStringLiteral("Y");
    c.allowtypes[8] = QStringLiteral("L");
    c.allowmoney[7][1] = 'N';
    c.allowmoney[9][1] = 'Y';
    c.periodcurrency[1] = QStringLiteral("E");
    c.periodcurrency[0] = QStringLiteral("E");
    c.periodusdlrate[1] = QStringLiteral("U");
    struct Case {
        int period, code;
        const char* flag;
    } cases[] = {
        {0, 230, "N"},   // take-on: the code table decides
        {0, 7, "Y"},
        {1, 230, "Y"},   // a code above 220 is US$ in every other period
        {1, 8, "Y"},     // leave pay follows the period's leave-rate currency
        {1, 7, "N"},     // the code's flag in the period
        {1, 9, "Y"},
        {1, 10, "X"},    // not used in the period
    };
    for (const Case& k : cases) {
        c.viewperiod = k.period;
        c.allowcode = k.code;
        c.rowamount = 40;
        e().linevalue = 40;
        e190allownstflag();
        EXPECT_EQ(e().lineusdflag, QString::fromLatin1(k.flag)) << k.period << " " << k.code;
        // "X" counts as local here: a code not used in the period still puts its 40 in linezwgamt.
        const bool usd = QLatin1String(k.flag) == QLatin1String("Y");
        EXPECT_DOUBLE_EQ(e().linenstamt, usd ? 40 : 0) << k.code;
        EXPECT_DOUBLE_EQ(e().linezwgamt, usd ? 0 : 40) << k.code;
    }
    c.periodusdlrate[1] = QStringLiteral("N");
    c.viewperiod = 1;
    c.allowcode = 8;
    e190allownstflag();
    EXPECT_EQ(e().lineusdflag, "N");
}

TEST_F(LineCurrency, AllowanceLineAmountsAndTheZigConversionOfTheReports)
{
    Context& c = ctx();
    c.viewperiod = 1;
    c.allowcode = 5;
    c.allowmoney[5][1] = 'N';
    // The ZWG amount is the line over the period's rate, 2,498.72 / 10 = 249.87. The ZiG amount
    // does not use this rate and stays at 2,498.72 until convertamt is "Y".
    c.periodrate[1] = 10;
    c.periodcurrency[1] = QStringLiteral("E");
    c.rowamount = 2498.72;
    e().linevalue = 2498.72;
    // Without "Convert Amounts" the ZiG amount is the amount itself.
    e190allownstflag();
    EXPECT_DOUBLE_EQ(e().linezwgamt, 249.87);
    EXPECT_DOUBLE_EQ(e().linezigamt, 2498.72);
    EXPECT_DOUBLE_EQ(e().linenstamt, 0);
    payrun().convertamt = QStringLiteral("Y");
    e190allownstflag();
    EXPECT_DOUBLE_EQ(e().linezigamt, 1.00);
    // A run for the last updated period places it by the kind of period.
    c.callmode = QStringLiteral("P");
    // usdperiod picks the field: "N" sends the 1.00 to zwgonlyamt, "Y" to zwgmixamt. Each call
    // must also clear the field it does not use, since payemp() keeps the values of the call
    // before.
    e().usdperiod[1] = QStringLiteral("N");
    e190allownstflag();
    EXPECT_DOUBLE_EQ(e().zwgonlyamt, 1.00);
    EXPECT_DOUBLE_EQ(e().zwgmixamt, 0);
    EXPECT_DOUBLE_EQ(e().linezwgamt, 0);
    e().usdperiod[1] = QStringLiteral("Y");
    e190allownstflag();
    EXPECT_DOUBLE_EQ(e().zwgonlyamt, 0);
    EXPECT_DOUBLE_EQ(e().zwgmixamt, 1.00);
    // A US$-mode period: the whole amount is US$.
    c.periodcurrency[1] = QStringLiteral("A");
    // convertamt and callmode are still set, so this also shows that mode "A" outranks them and
    // clears the 1.00 left in zwgmixamt.
    e190allownstflag();
    EXPECT_DOUBLE_EQ(e().linenstamt, 2498.72);
    EXPECT_DOUBLE_EQ(e().linezwgamt, 0);
    EXPECT_DOUBLE_EQ(e().linezigamt, 0);
    EXPECT_DOUBLE_EQ(e().zwgmixamt, 0);
}

TEST_F(LineCurrency, AnEmptyLineMarkedUsdHasNoAmountsAfterAUsdLine)
{
    Context& c = ctx();
    c.viewperiod = 0;
    c.periodcurrency[0] = QStringLiteral("E");
    c.allowusd[6] = QStringLiteral("Y");
    // Code 0 is an empty line. Marked "Y" in the table it is flagged as US$, so without a rule of
    // its own it would take the 12 as a US$ amount.
    c.allowusd[0] = QStringLiteral("Y");
    c.allowcode = 6;
    c.rowamount = 75;
    e().linevalue = 75;
    e190allownstflag();
    EXPECT_DOUBLE_EQ(e().linenstamt, 75);
    c.allowcode = 0;
    c.rowamount = 12;
    e().linevalue = 12;
    // linenstamt still holds the 75 of the line before when this call starts; neither that nor the
    // 12 may remain afterwards.
    e190allownstflag();
    EXPECT_EQ(e().lineusdflag, "Y");
    EXPECT_DOUBLE_EQ(e().linenstamt, 0);
    EXPECT_DOUBLE_EQ(e().linezigamt, 0);
    EXPECT_DOUBLE_EQ(e().linezwgamt, 0);
}

TEST_F(LineCurrency, DeductionLines)
{
    Context& c = ctx();
    c.c3zigrate = 1;
    c.dedncode = 91;
    // The code has three sources for its flag: 'N' in period 1, 'Y' in period 3 and "Y" in the
    // code table. Its cell for period 0 stays 'X', so the "Y" expected for take-on can only come
    // from dednusd.
    c.dednmoney[91][1] = 'N';
    c.dednmoney[91][3] = 'Y';
    c.dednusd[91] = QStringLiteral("Y");
    c.rowamount = 1249.36;
    e().linevalue = 1249.36;
    // A 2024 ZWL period converts without the reports' box.
    c.viewperiod = 1;
    // Unlike an allowance line, a deduction needs no convertamt: 1,249.36 is restated as 0.50, and
    // the routine sets whole2024view itself.
    e195dednnstflag();
    EXPECT_DOUBLE_EQ(c.c3zigrate, 1) << "the period's own rate stays";
    EXPECT_EQ(payrun().whole2024view, "Y");
    EXPECT_EQ(e().lineusdflag, "N");
    EXPECT_DOUBLE_EQ(e().linezigamt, 0.50);
    EXPECT_DOUBLE_EQ(e().linenstamt, 0);
    // A US$-mode period: the whole amount as US$, nothing in ZWG or ZiG.
    c.periodcurrency[1] = QStringLiteral("A");
    // The cell for period 1 is still 'N', so the US$ amount shows that mode "A" outranks the
    // code's own flag.
    e195dednnstflag();
    EXPECT_DOUBLE_EQ(e().linenstamt, 1249.36);
    EXPECT_DOUBLE_EQ(e().linezwgamt, 0);
    EXPECT_DOUBLE_EQ(e().linezigamt, 0);
    // The code's flag of the period; take-on takes the code table's.
    c.viewperiod = 3;
    c.periodcurrency[3] = QStringLiteral("E");
    e195dednnstflag();
    EXPECT_EQ(e().lineusdflag, "Y");
    EXPECT_DOUBLE_EQ(e().linenstamt, 1249.36);
    c.viewperiod = 0;
    e195dednnstflag();
    EXPECT_EQ(e().lineusdflag, "Y");
}

// ---- year-to-date allowance lines ---------------------------------------------------------

struct UsedUs {
    const char* pc;
    const char* up;
    int code;
    const char* type;
    const char* codeflag;
    const char* q1flag60;
    const char* expected;
};

TEST_F(LineCurrency, WhetherAYearToDateLineCountsAsUsd)
{
    // In mode "C" the code number decides: 95, 128 and 250 count as US$, while 30 does not, even
    // when flagged "Y". In a US$ period of mode "E", code 5 counts when flagged "Y" but not "B",
    // whereas 225 counts with "B" because it is above 220. Code 0 gives "N" although it is flagged
    // "Y".
    const UsedUs cases[] = {
        {"A", "Y", 5, "T", "N", "N", "Y"},     // rule 1
        {"A", "N", 5, "T", "Y", "N", "N"},     // US$-mode, not a US$ period: rule 10
        {"C", "N", 128, "C", "N", "N", "Y"},   // rule 2
        {"C", "N", 30, "L", "N", "N", "N"},    // rule 3
        {"C", "N", 30, "T", "Y", "N", "N"},    // rule 4
        {"C", "N", 95, "T", "N", "N", "Y"},    // rule 6
        {"C", "N", 250, "T", "N", "N", "Y"},
        {"E", "Y", 40, "O", "B", "N", "N"},    // rule 5
        {"E", "Y", 40, "O", "Y", "N", "N"},    // rule 6's otherwise
        {"E", "Y", 240, "O", "N", "N", "Y"},
        {"E", "N", 40, "O", "Y", "N", "N"},    // overtime outside a US$ period: rule 10
        {"E", "Y", 0, "T", "Y", "N", "N"},     // rule 9
        {"N", "Y", 5, "T", "Y", "N", "N"},     // rule 10
        {"E", "Y", 5, "T", "B", "N", "N"},     // rule 11
        {"E", "Y", 225, "T", "B", "N", "Y"},
        {"E", "Y", 5, "T", "Y", "N", "Y"},     // rule 12
        {"B", "Y", 5, "T", "N", "N", "N"},
    };
    for (const UsedUs& k : cases) {
        Context& c = ctx();
        c.viewperiod = 2;
        c.periodcurrency[2] = QString::fromLatin1(k.pc);
        e().usdperiod[2] = QString::fromLatin1(k.up);
        c.allowcode = k.code;
        c.allowtypes[size_t(k.code)] = QString::fromLatin1(k.type);
        c.allowusd[size_t(k.code)] = QString::fromLatin1(k.codeflag);
        c.q1flag60 = QString::fromLatin1(k.q1flag60);
        // The code table and the line get the same flag, so a case does not depend on which of the
        // two is read.
        e().lineusdflag = QString::fromLatin1(k.codeflag);
        e180usedus();
        EXPECT_EQ(e().y1money, QString::fromLatin1(k.expected)) << k.pc << k.up << " " << k.code << k.type << k.codeflag;
    }
}

// lineusdflag and y1money are separate answers. q1flag34 "U" makes the line US$, but y1money
// follows only while q1flag60 is "Y"; with q1flag34 "N" both are "N", even with q1flag60 "Y".
TEST_F(LineCurrency, LeavePayLinesInABothCurrenciesPeriod)
{
    Context& c = ctx();
    c.viewperiod = 2;
    c.periodcurrency[2] = QStringLiteral("E");
    e().usdperiod[2] = QStringLiteral("Y");
    c.allowcode = 30;
    c.allowtypes[30] = QStringLiteral("L");
    c.q1flag34 = QStringLiteral("U");
    c.q1flag60 = QStringLiteral("Y");
    e180usedus();
    EXPECT_EQ(e().lineusdflag, "Y");   // the company's leave is paid in US$ only
    EXPECT_EQ(e().y1money, "Y");
    c.q1flag60 = QStringLiteral("N");
    e180usedus();
    EXPECT_EQ(e().y1money, "N");
    // Leave in the local currency only.
    c.q1flag34 = QStringLiteral("N");
    c.q1flag60 = QStringLiteral("Y");
    e180usedus();
    EXPECT_EQ(e().lineusdflag, "N");
    EXPECT_EQ(e().y1money, "N");
}

// The 500 ends up in one column at most: whole in justamt for mode "N", whole in linenstamt when
// it is US$, or divided by the period's rate in rtgsamt, 500 / 25 = 20.
TEST_F(LineCurrency, SplittingALineByItsPeriod)
{
    Context& c = ctx();
    c.viewperiod = 2;
    c.periodrate[2] = 25;
    c.rowamount = 500;
    struct Case {
        const char* pc;
        const char* up;
        int code;
        const char* money;
        // Tells apart two rows of mode "E" outside a US$ period: with it the line gives 20 in
        // rtgsamt, without it all three amounts are 0.
        bool mixed;
        double just, rtgs, nst;
    } cases[] = {
        {"A", "N", 5, "N", false, 0, 0, 500},
        {"N", "Y", 5, "Y", false, 500, 0, 0},
        {"E", "N", 5, "N", true, 0, 20, 0},
        {"E", "N", 5, "N", false, 0, 0, 0},
        {"C", "N", 5, "N", false, 0, 20, 0},
        {"C", "N", 100, "N", false, 0, 0, 500},
        {"C", "N", 221, "N", false, 0, 0, 500},
        {"E", "Y", 5, "Y", false, 0, 0, 500},
        {"E", "Y", 5, "N", false, 0, 20, 0},
        {"B", "X", 5, "Y", false, 0, 0, 0},
    };
    for (const Case& k : cases) {
        c.periodcurrency[2] = QString::fromLatin1(k.pc);
        e().usdperiod[2] = QString::fromLatin1(k.up);
        c.allowcode = k.code;
        e().y1money = QString::fromLatin1(k.money);
        c.mixedcurrency = k.mixed;
        // Starting at 99 catches a column the routine skips: those it does not use must be set to
        // 0, not left alone.
        e().justamt = e().rtgsamt = e().linenstamt = 99;
        e178usdvalues();
        EXPECT_DOUBLE_EQ(e().justamt, k.just) << k.pc << k.up << k.code;
        EXPECT_DOUBLE_EQ(e().rtgsamt, k.rtgs) << k.pc << k.up << k.code;
        EXPECT_DOUBLE_EQ(e().linenstamt, k.nst) << k.pc << k.up << k.code;
    }
}

TEST_F(LineCurrency, RewritingTheYearToDateRowsUpToThePeriodInOneRun)
{
    Context& c = ctx();
    exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name) values ('ABC', '00001', 'Moyo')"));
    exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name) values ('ABC', '00002', 'Dube')"));
    auto row = [&](const char* number, int period, int seq, int code, double amt) {
        // Year-to-date rows as the pay update posts them, their split columns -1 so that the test sees
        // which the routine rewrites (the pay update is not part of this program).
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1nstamt, "
                            "y1rtgsamt, y1justrtgs) values ('ABC', ?, 2024, ?, ?, ?, ?, -1, -1, -1)"),
             {QString::fromLatin1(number), period, seq, code, amt});
    };
    row("00001", 0, 1, 5, 100);
    row("00001", 1, 2, 5, 200);
    row("00001", 2, 3, 230, 300);
    row("00001", 3, 4, 5, 400);    // after toperiod: kept
    row("00002", 1, 1, 5, 500);    // another employee: kept
    c.m1number = QStringLiteral("00001");
    // The last period to rewrite. yearupdates and c2period are both 3, so the row of period 3
    // stays as it was only if the routine stops at toperiod.
    c.toperiod = 2;
    c.yearupdates = 3;
    c.c2period = 3;
    c.periodcurrency[0] = QStringLiteral("N");
    c.periodcurrency[1] = QStringLiteral("N");
    // In a mode "A" period the 300 goes whole to y1nstamt with flag "Y"; the mode "N" periods put
    // the amount whole in y1justrtgs.
    c.periodcurrency[2] = QStringLiteral("A");
    c.periodcurrency[3] = QStringLiteral("N");
    c.allowusd[230] = QStringLiteral("Y");
    ASSERT_TRUE(e177convertytdallow());
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y1number, y1period, y1justrtgs, y1rtgsamt, y1nstamt, y1usdflag from "
                                                    "qvytdallow order by y1number, y1period"));
    // Matched by position, so it relies on the query's order by employee and period. The last two
    // rows keep -1 and have no flag, as they were not rewritten.
    struct Want {
        double just, rtgs, nst;
        const char* flag;
    } want[] = {{100, 0, 0, "N"}, {200, 0, 0, "N"}, {0, 0, 300, "Y"}, {-1, -1, -1, ""}, {-1, -1, -1, ""}};
    int i = 0;
    while (q.next()) {
        // Stops the test before want[i] is read past its end if there are too many rows. Too few
        // would pass the loop unnoticed, which is why the count is checked after it.
        ASSERT_LT(i, 5);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), want[i].just) << i;
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), want[i].rtgs) << i;
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), want[i].nst) << i;
        EXPECT_EQ(q.value(5).toString().trimmed(), QString::fromLatin1(want[i].flag)) << i;
        ++i;
    }
    EXPECT_EQ(i, 5);
}

} // namespace
