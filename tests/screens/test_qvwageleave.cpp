// The contribution, leave and loan side of the monetary details screen, driven offscreen by widget
// name on a real company database: pro-rata leave and the leave rate, leave due from the leave
// lines (worked out on the screen, written only by the save, with the maximum-leave journal), the
// loans brought up to date, the second union, the NEC caption, the US$ rounding and the medical
// aid an employee has typed. Figures by hand.
#include "screens/wagescreentest.h"
#include "screens/employees/wageleave.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/leavedue.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using qv::ctx;

namespace {

// ---- the rules --------------------------------------------------------------------------------

TEST(WageLeaveRules, ProRataLeaveFollowsTheDaysWorked)
{
    // One row holds the five figures proRataLeave takes, in the order of its parameters, then the
    // basis letter. An empty earned means the function must give no figure at all, which differs
    // from earning 0 days.
    struct Case {
        long double days, shortInNormal, perPeriod, normaldays, normaltime;
        const char* basis;
        std::optional<long double> earned;
    };
    const Case cases[] = {
        {22, 4, 2.5, 0, 22, "X", 2.045L},    // 2.5 x 18 / 22 = 2.04545
        {22, 0, 2.5, 0, 22, "X", 2.5L},      // a full period
        {20, 0, 2.5, 20, 22, "A", 2.5L},     // basis "A": over the employee's normal days
        {20, 0, 2.5, 20, 22, "X", 2.273L},   // other bases: over the company's normal time (2.2727)
        {20, 0, 2.5, 0, 22, "W", 2.273L},    // no normal days of his own: the company's
        {22, 0, 2.5, 0, 0, "X", std::nullopt},   // no normal time: the stored value stands
    };
    // The expected figures are rounded to three decimals and the tolerance is 1e-9, so the
    // rounding itself is under test: an unrounded 2.04545 would miss 2.045 by about 0.00045 and
    // fail. The presence of a result is asserted first because an empty optional must not be
    // dereferenced, and the basis is printed because the days alone do not tell the rows apart.
    for (const Case& k : cases) {
        const auto got = qv::wage::proRataLeave(k.days, k.shortInNormal, k.perPeriod, k.normaldays, k.normaltime,
                                                QString::fromLatin1(k.basis));
        ASSERT_EQ(got.has_value(), k.earned.has_value()) << double(k.days) << " " << k.basis;
        if (got) {
            EXPECT_NEAR(double(*got), double(*k.earned), 1e-9) << double(k.days) << " " << k.basis;
        }
    }
}

TEST(WageLeaveRules, TheUnionAndTheNecCaption)
{
    // The employee's choice comes first and the company's setting second. Only a plain "N" from
    // the company overrules a "B"; a blank setting lets it stand. A blank choice falls back to "A"
    // even where the company allows the second union.
    EXPECT_EQ(qv::wage::whichUnion("B", "Y"), "B");
    EXPECT_EQ(qv::wage::whichUnion("B", ""), "B");
    EXPECT_EQ(qv::wage::whichUnion("B", "N"), "A") << "no second union kept by the company";
    EXPECT_EQ(qv::wage::whichUnion("", "Y"), "A");

    // The inputs are the currency flag, whether the employee pays, and one bool that stands for
    // either a percentage or both currencies. The outputs are the two captions and which pair of
    // boxes shows.
    struct Case {
        const char* flag;
        bool pays, pcentOrBoth;
        const char *caption, *usdCaption;
        bool zwg, usd;
    };
    // With flag "B" the last input decides the layout: true puts one caption over both pairs of
    // boxes, false leaves the US$ pair alone, as flag "Y" does. An employee who does not pay still
    // gets a caption, "NEC - ENG", but no boxes.
    const Case cases[] = {
        {"N", false, true, "NEC - ENG", "", false, false},
        {"B", true, true, "ENG NEC", "", true, true},
        {"B", true, false, "", "ENG NEC", false, true},
        {"Y", true, true, "", "ENG NEC", false, true},
        {"N", true, true, "NEC (ENG)", "", true, false},
    };
    for (const Case& k : cases) {
        const qv::wage::NecLayout got = qv::wage::necLayout("ENG", QString::fromLatin1(k.flag), k.pays, k.pcentOrBoth);
        EXPECT_EQ(got.caption, QString::fromLatin1(k.caption)) << k.flag << k.pays << k.pcentOrBoth;
        EXPECT_EQ(got.usdCaption, QString::fromLatin1(k.usdCaption)) << k.flag << k.pays << k.pcentOrBoth;
        EXPECT_EQ(got.zwgBoxes, k.zwg) << k.flag << k.pays << k.pcentOrBoth;
        EXPECT_EQ(got.usdBoxes, k.usd) << k.flag << k.pays << k.pcentOrBoth;
    }
}

TEST(WageLeaveRules, UsdRoundingJoinsWhenThePayTurnsAllUsd)
{
    using qv::wage::usdRoundingJoins;
    // The arguments are the present mode, the period, the mode of the period before, and the mode
    // of the last period of the year before. Rounding joins on the change from "E" to "A" only.
    // Period 3 looks at the third argument; period 1 has no earlier period in its year and looks
    // at the fourth.
    EXPECT_TRUE(usdRoundingJoins("A", 3, "E", ""));
    EXPECT_FALSE(usdRoundingJoins("A", 3, "A", "")) << "all US$ before as well";
    EXPECT_FALSE(usdRoundingJoins("A", 3, "N", ""));
    EXPECT_FALSE(usdRoundingJoins("E", 3, "E", "")) << "only in the all-US$ mode";
    EXPECT_TRUE(usdRoundingJoins("A", 1, "", "E")) << "period 1: the year before's last period";
    EXPECT_FALSE(usdRoundingJoins("A", 1, "", "A"));
}

// ---- the screen -------------------------------------------------------------------------------

class WageLeaveScreen : public h6test::WageScreenTest {
protected:
    // The updates here change rows that must already exist, so the company is set up before them,
    // and the first employee is chosen only once both are added. A test that needs other settings
    // changes them after this and before it calls open().
    void SetUp() override
    {
        LoaderTest::SetUp();
        setUpCompany();
        // The normal time of 22 is the divisor behind most hand-worked figures below: 2,200.00 /
        // 22 gives a day rate of 100.
        sql("update QVCOMPANY set C2NORMALTIME = 22, C2STIMEHD = 'D', C2TIMEHD = 'D', C2LEAVEWA = 'X', C2LEAVEHD = 'D', C2SW = 'S', "
            "C2F6 = 'N'");
        sql("update QVPARAM set P7FLAG71 = 'Y', P7FLAG108 = 'Y', P7FLAG106 = 'N'");
        // Allowance 6 carries the leave type LE, which is what makes code 6 on an entry line a
        // leave line in the tests below.
        sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE, A1NSTFLAG, A1LVETYPE) "
            "values ('ABC', 6, 'Leave Pay', 'L', 0, 'N', 'LE')");
        addAllowance(1, "Housing", "T");
        // The type's 2.5 days a period differ on purpose from the 2 days stored for each employee
        // in addEmployee. A box showing 2.5 was worked out pro rata, while a leave due built on 2
        // used the stored figure. The maximum of 10 is what brings in the maximum-leave journal.
        sql("insert into QVLVETYPE (L2COMP, L2LVETYPE, L2DESC, L2MAX, L2LVEALLOW) values ('ABC', 'LE', 'Normal Leave', 10, 2.5)");
        addEmployee("   10", "Moyo", "Tendai");
        addEmployee("   11", "Banda", "Rudo");
        startOnFirstEmployee();
    }

    // The number is a key padded with leading spaces to five characters, and the queries compare
    // it as it stands, so "10" without the padding would match no row.
    void addEmployee(const char* number, const char* name, const char* first)
    {
        addMaster(number, name, first, 2200, 22, 100, 100);
        sql("insert into QVMONEY (M2COMP, M2NUMBER, M2LVEALLOW) values ('ABC', ?, 2)", {QString::fromLatin1(number)});
    }


    // A column name cannot be bound as a parameter, so it is put into the statement text and must
    // be a fixed name from the test. The employee number is bound, which keeps its leading spaces
    // intact.
    double money(const char* column, const char* number = "   10")
    {
        return value(QStringLiteral("select %1 from QVMONEY where M2COMP = 'ABC' and M2NUMBER = ?").arg(QLatin1String(column)),
                     {QString::fromLatin1(number)})
            .toDouble();
    }
    // Counts rows of every type and period for the first employee, so a brought-forward row added
    // by a test is part of the figure.
    int leaveRows() { return value("select count(*) from QVLTRAN where L3COMP = 'ABC' and L3NUMBER = '   10'").toInt(); }
};

TEST_F(WageLeaveScreen, ProRataLeaveFollowsShortTimeDaysAndNormalDays)
{
    // This flag switches pro-rata leave on. Without it the box would hold the employee's stored 2
    // days instead of the type's 2.5.
    sql("update QVPARAM set P7FLAG81 = 'Y'");
    auto s = open();
    ASSERT_EQ(edit(s.get(), "edtempno")->text(), "   10");
    QLineEdit* allow = edit(s.get(), "edtlveallow");
    EXPECT_TRUE(allow->isReadOnly()) << "worked out, not typed";
    EXPECT_EQ(allow->text(), "2.500") << "a full period of 22 days earns the leave type's 2.5 days";
    type(s.get(), "edtstime", "4");
    EXPECT_EQ(allow->text(), "2.045") << "2.5 x 18 / 22";
    // The 4 short-time days typed before still count, so the days paid are 11 - 4 = 7, not 11.
    type(s.get(), "edtdays", "11");
    EXPECT_EQ(allow->text(), "0.795") << "2.5 x (11 - 4) / 22 = 0.7954";
    // Clicking the box while the leave is worked out empties the box only.
    QTest::mouseClick(allow, Qt::LeftButton);
    EXPECT_EQ(allow->text(), "");
    save(s.get());
    EXPECT_TRUE(dialogs->texts().isEmpty()) << texts().toStdString();
    // The box was empty at the save, yet 0.795 is written: the worked-out figure is kept apart
    // from the text of the box, and clearing the text must not turn it into 0.
    EXPECT_DOUBLE_EQ(money("M2LVEALLOW"), 0.795);
    s->close();
}

TEST_F(WageLeaveScreen, TheLeaveRateIsWorkedOutAgainWithProRataLeave)
{
    sql("update QVPARAM set P7FLAG81 = 'Y'");
    auto s = open();
    // The leave rate of a salaried employee: 2,200.00 over 22 normal days.
    EXPECT_EQ(edit(s.get(), "edtlrate")->text(), "100");
    // A salary of 3,300.00 over the same 22 days gives 150. The rate belongs to the employee, so
    // after the save it is looked up in QVMASTER and not in QVMONEY.
    type(s.get(), "edtsalary", "3300");
    type(s.get(), "edtstime", "0");
    EXPECT_EQ(edit(s.get(), "edtlrate")->text(), "150");
    save(s.get());
    EXPECT_DOUBLE_EQ(value("select M1LRATE from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   10'").toDouble(), 150.0);
    s->close();
}

TEST_F(WageLeaveScreen, LeaveDueFollowsTheLeaveLinesAndIsWrittenOnlyBySave)
{
    // 12 days brought forward from last year.
    sql("insert into QVLTRAN (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM, L3QTY, L3ACTYEAR) "
        "values ('ABC', '   10', 2024, 12, 'LE', 'B', '2024/12/31', 12, 2024)");
    // The stored 4 matches no figure that the leave lines could give: 12 brought forward and 2
    // earned would be 14, or 10 at the maximum. Seeing 4.000 on opening therefore proves that
    // nothing was worked out yet.
    sql("update QVMONEY set M2LVEDUE = 4 where M2NUMBER = '   10'");
    auto s = open();
    EXPECT_EQ(edit(s.get(), "edtlvedue")->text(), "4.000") << "the stored leave due until the leave lines change";
    // The code goes in before the quantity, since the code is what makes the line a leave line and
    // has its rate worked out again. The quantity then gives 3 x 100.
    type(s.get(), "edtcd2", "6");
    type(s.get(), "edtq2", "3");
    EXPECT_EQ(edit(s.get(), "edtamt2")->text(), "300.00")
        << "3 days at the leave rate worked again when the code goes on the line: 2,200.00 / 22 = 100";
    // 12 brought forward - 3 taken + 2 earned = 11, above the 10 days allowed: a journal of -1.
    EXPECT_EQ(edit(s.get(), "edtlvedue")->text(), "10.000");
    EXPECT_EQ(edit(s.get(), "edtlvevalue")->text(), "1,000.00") << "10 days at 100";
    EXPECT_EQ(leaveRows(), 1) << "nothing is written before the save";

    save(s.get());
    EXPECT_TRUE(dialogs->texts().isEmpty()) << texts().toStdString();
    // Leave taken is stored as a negative quantity of type L and the reduction to the maximum as a
    // negative J. With the 2 days earned, the rows agree with the box: 12 + 2 - 3 - 1 = 10.
    EXPECT_DOUBLE_EQ(value("select L3QTY from QVLTRAN where L3COMP = 'ABC' and L3NUMBER = '   10' and L3TTYPE = 'L'").toDouble(),
                     -3.0);
    EXPECT_DOUBLE_EQ(value("select L3QTY from QVLTRAN where L3COMP = 'ABC' and L3NUMBER = '   10' and L3TTYPE = 'J'").toDouble(),
                     -1.0);
    EXPECT_EQ(value("select L3COMMENT from QVLTRAN where L3COMP = 'ABC' and L3NUMBER = '   10' and L3TTYPE = 'J'")
                  .toString()
                  .trimmed(),
              qv::kExceededMaxLeave);

    // Saved again with one day less: the period's rows are made again, not added to.
    type(s.get(), "edtq2", "2");
    save(s.get());
    // The sum is read instead of a single row so that a row left over from the first save would
    // show: -3 and -2 together would give -5.
    EXPECT_DOUBLE_EQ(value("select sum(L3QTY) from QVLTRAN where L3COMP = 'ABC' and L3NUMBER = '   10' and L3TTYPE = 'L'").toDouble(),
                     -2.0);
    // The three rows are the one brought forward, one L and one J. The journal is still needed
    // with 2 days taken, because 12 - 2 + 2 = 12 is above the maximum of 10.
    EXPECT_EQ(leaveRows(), 3);
    s->close();
}

TEST_F(WageLeaveScreen, ALeaveLineTheOperatorWalksAwayFromLeavesNoTransaction)
{
    auto s = open();
    type(s.get(), "edtcd2", "6");
    type(s.get(), "edtq2", "3");
    EXPECT_EQ(edit(s.get(), "edtlvedue")->text(), "-1.000") << "3 taken against 2 earned";
    // The answer has to be set before the click, because the question about the unsaved line comes
    // up while the click is being handled.
    dialogs->answer(qv::Answer::No);
    button(s.get(), "btnnext")->click();
    // The move to the next employee is asserted first. If the screen had stayed where it was,
    // finding no leave rows would prove nothing about walking away.
    ASSERT_EQ(edit(s.get(), "edtempno")->text(), "   11");
    EXPECT_EQ(leaveRows(), 0);
    s->close();
}

TEST_F(WageLeaveScreen, LoansAreBroughtUpToDateAndShownWithTheSummary)
{
    sql("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1TYPE, D1NSTFLAG) values ('ABC', 501, 'Staff Loan', 'N', 'N')");
    // The balance less one repayment is 12,845.67 - 500 = 12,345.67, chosen above 10,000 so that
    // the box must drop the cents.
    sql("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT, L6ACNT, L6REPAY, L6PCENT) "
        "values ('ABC', '   10', 'L1', 12845.67, '501', 500, 0)");
    // The repayment of 20,000 is far above the balance of 9,999.99, so the cap takes the whole
    // balance and leaves 0. The amount is just under 10,000, so it keeps its cents on the screen.
    sql("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT, L6ACNT, L6REPAY, L6PCENT) "
        "values ('ABC', '   11', 'L2', 9999.99, '501', 20000, 0)");
    auto s = open();
    // The loan boxes show with the summary only.
    ASSERT_TRUE(s->findChild<QWidget*>("pnlsummary")->isVisible());
    EXPECT_FALSE(edit(s.get(), "edtloanbal")->isHidden());
    EXPECT_EQ(edit(s.get(), "edtloanamt")->text(), "500");
    EXPECT_EQ(edit(s.get(), "edtloanbal")->text(), "12,346") << "12,345.67 after the repayment, whole above 10,000";
    // A repayment above the balance is capped at it, and the cap is kept on the loan.
    button(s.get(), "btnnext")->click();
    ASSERT_EQ(edit(s.get(), "edtempno")->text(), "   11");
    EXPECT_EQ(edit(s.get(), "edtloanamt")->text(), "9,999.99");
    EXPECT_EQ(edit(s.get(), "edtloanbal")->text(), "0");
    // No save was made in this test: the capped repayment reaches the loan as soon as the employee
    // is shown. Leave lines are different and wait for the save.
    EXPECT_DOUBLE_EQ(value("select L6REPAY from QVLOAN where L6COMP = 'ABC' and L6LOANNO = 'L2'").toDouble(), 9999.99);
    s->btnsummaryClick();
    EXPECT_TRUE(edit(s.get(), "edtloanbal")->isHidden()) << "hidden with the summary";
    s->close();
}

TEST_F(WageLeaveScreen, AnEnquiryOperatorSeesTheLoansAndChangesNothing)
{
    sql("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1TYPE, D1NSTFLAG) values ('ABC', 501, 'Staff Loan', 'N', 'N')");
    sql("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT, L6ACNT, L6REPAY, L6PCENT) "
        "values ('ABC', '   10', 'L1', 100, '501', 300, 0)");
    // The access level is set before the screen opens, since showing an employee is what writes a
    // capped repayment. At level "E" the cap is worked out for display only: the box shows 100 and
    // the loan keeps its 300.
    ctx().accesslevel = "E";
    auto s = open();
    EXPECT_EQ(edit(s.get(), "edtloanamt")->text(), "100") << "the repayment capped at the balance";
    EXPECT_DOUBLE_EQ(value("select L6REPAY from QVLOAN where L6COMP = 'ABC' and L6LOANNO = 'L1'").toDouble(), 300.0);
    s->close();
}

TEST_F(WageLeaveScreen, AUsdLoanTakesTheSecondPensionRow)
{
    // Together with the US$ salary given to this employee below, these two settings put the screen
    // in the mode for both currencies, which the test asserts before it looks at the second
    // pension row.
    sql("update QVPARAM set P7FLAG122 = 'E'");
    sql("update QVQUEST set Q1FLAG25 = 'Y'");
    sql("update QVMASTER set M1NSTSAL = 220, M1NSTRATE = 10 where M1NUMBER = '   10'");
    // The "Y" in D1NSTFLAG is what makes this a US$ loan; the staff loans in the tests above have
    // "N" and use the ordinary loan boxes.
    sql("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1TYPE, D1NSTFLAG) values ('ABC', 502, 'US$ Loan', 'N', 'Y')");
    sql("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT, L6ACNT, L6REPAY, L6PCENT) "
        "values ('ABC', '   10', 'U1', 1000, '502', 50, 0)");
    auto s = open();
    ASSERT_TRUE(ctx().bothmode);
    EXPECT_EQ(label(s.get(), "lblpen2e")->text(), "US$ Loan Bal/Ded");
    EXPECT_FALSE(label(s.get(), "lblpen2e")->isHidden());
    EXPECT_EQ(edit(s.get(), "edtpen2e")->text(), "950");
    EXPECT_EQ(edit(s.get(), "edtpen2c")->text(), "50");
    EXPECT_TRUE(edit(s.get(), "edtpen2e")->isReadOnly()) << "loan figures are never typed as a second pension";
    save(s.get());
    // The loan borrows boxes that otherwise hold a second pension. The save must not take 950 and
    // 50 for pension figures, so both columns have to stay at 0.
    EXPECT_DOUBLE_EQ(money("M2GRATUITY"), 0.0);
    EXPECT_DOUBLE_EQ(money("M2TAXABLE"), 0.0);
    s->close();
}

TEST_F(WageLeaveScreen, TheSecondUnionHasItsOwnBoxes)
{
    sql("update QVCOMPANY set C2F7 = 'Y', C2NEC = 'ENG'");
    sql("update QVPARAM set P7UNIONPCENT = 1, P7UNIONNAME = 'Metal Workers'");
    // The second union's rate of 2% differs from the first union's 1%, so the amount itself tells
    // which union was worked out: 44.00 or 22.00 on the same salary.
    sql("update QVQUEST set Q1FLAG75 = 'Y', Q1UNIONBPCENT = 2");
    sql("insert into QVNEC (N2NEC, N2NAME, N2EPCENT, N2CPCENT) values ('ENG', 'Engineering', 0, 0)");
    sql("update QVMASTER set M1UNIONFL = 'Y', M1PAYNEC = 'Y', M1NEC = 'ENG'");
    // Only the first employee is put in the second union. The other has no choice stored and so
    // falls to the first union, as in the whichUnion rule above.
    sql("update QVMONEY set M2WHICHUNION = 'B' where M2NUMBER = '   10'");
    auto s = open();
    ASSERT_EQ(edit(s.get(), "edtempno")->text(), "   10");
    EXPECT_FALSE(label(s.get(), "lblsecondunion")->isHidden());
    EXPECT_FALSE(edit(s.get(), "edtzwlunionb")->isHidden());
    EXPECT_TRUE(edit(s.get(), "edtunion")->isHidden());
    EXPECT_EQ(edit(s.get(), "edtzwlunionb")->text(), "44.00") << "2% of 2,200.00";
    EXPECT_TRUE(edit(s.get(), "edtusdunionb")->isHidden()) << "no US$ pay";
    // The first union of the next employee, under the company's union name.
    button(s.get(), "btnnext")->click();
    ASSERT_EQ(edit(s.get(), "edtempno")->text(), "   11");
    EXPECT_TRUE(edit(s.get(), "edtzwlunionb")->isHidden());
    EXPECT_FALSE(edit(s.get(), "edtunion")->isHidden());
    // The caption drops the space inside the stored name "Metal Workers".
    EXPECT_EQ(label(s.get(), "lblunion")->text(), "MetalWorkers");
    EXPECT_EQ(edit(s.get(), "edtunion")->text(), "22.00") << "1% of 2,200.00";
    s->close();
}

TEST_F(WageLeaveScreen, TypingInTheSecondUnionBoxChangesNoUnionAmount)
{
    sql("update QVCOMPANY set C2F7 = 'N'");
    sql("update QVQUEST set Q1FLAG75 = 'Y'");
    sql("update QVMASTER set M1UNIONFL = 'Y'");
    // The two stored amounts differ so that a save writing one union's figure into the other's
    // column would be caught.
    sql("update QVMONEY set M2WHICHUNION = 'B', M2UNION = 4, M2ZUNIONB = 7 where M2NUMBER = '   10'");
    auto s = open();
    EXPECT_EQ(edit(s.get(), "edtzwlunionb")->text(), "7.00");
    type(s.get(), "edtzwlunionb", "9");
    // The typed 9 is put back to the stored 7.00 and the changed flag stays "N", so the entry does
    // not count as a change at all.
    EXPECT_EQ(edit(s.get(), "edtzwlunionb")->text(), "7.00");
    EXPECT_EQ(ctx().changed, "N");
    save(s.get());
    EXPECT_DOUBLE_EQ(money("M2UNION"), 4.0);
    EXPECT_DOUBLE_EQ(money("M2ZUNIONB"), 7.0);
    s->close();
}

TEST_F(WageLeaveScreen, TypedMedicalAidIsKeptAndWorkedOutAmountsStartAtZero)
{
    sql("update QVMASTER set M1PAYMEDAID = 'Y' where M1NUMBER = '   10'");
    sql("update QVMONEY set M2MEDAIDE = 7, M2MEDAIDC = 8, M2FUNE = 3 where M2NUMBER = '   10'");
    sql("update QVPARAM set P7AUTOFUN = 'Z'");
    auto s = open();
    EXPECT_EQ(edit(s.get(), "Edtmedaide")->text(), "7.00") << "typed amounts of a company that does not work them out";
    EXPECT_FALSE(edit(s.get(), "Edtmedaide")->isReadOnly());
    // Only the company's share is typed over. The employee's 7 must come through the save
    // untouched, which shows that the two amounts are kept separately.
    type(s.get(), "Edtmedaidc", "9");
    save(s.get());
    EXPECT_DOUBLE_EQ(money("M2MEDAIDE"), 7.0);
    EXPECT_DOUBLE_EQ(money("M2MEDAIDC"), 9.0);
    // The stored 3 is replaced by 0 at the save, although nobody typed in that box.
    EXPECT_DOUBLE_EQ(money("M2FUNE"), 0.0) << "funeral cover the company does not use";
    s->close();
}

TEST_F(WageLeaveScreen, TheNecCaptionFollowsTheCouncilsCurrency)
{
    sql("update QVPARAM set P7FLAG122 = 'E'");
    sql("update QVQUEST set Q1FLAG25 = 'Y'");
    sql("update QVCOMPANY set C2NEC = 'ENG'");
    // The council and deduction 92 below are both flagged "B", and the employee pays NEC. The
    // screen should then match the second row of the NecLayout table: one caption and both pairs
    // of boxes.
    sql("insert into QVNEC (N2NEC, N2NAME, N2EPCENT, N2CPCENT, N2NSTFLAG) values ('ENG', 'Engineering', 0, 0, 'B')");
    sql("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1TYPE, D1NSTFLAG) values ('ABC', 92, 'NEC', 'S', 'B')");
    sql("update QVMASTER set M1PAYNEC = 'Y', M1NEC = 'ENG', M1NSTSAL = 100, M1NSTRATE = 5");
    auto s = open();
    ASSERT_TRUE(ctx().bothmode);
    EXPECT_EQ(label(s.get(), "lblnec")->text(), "ENG NEC");
    EXPECT_FALSE(edit(s.get(), "Edtnece")->isHidden());
    EXPECT_FALSE(edit(s.get(), "edtusdnece")->isHidden());
    s->close();
}

} // namespace

namespace {

TEST_F(WageLeaveScreen, CombosTurnOverOnADoubleClickAndPickersFollowEachOther)
{
    sql("insert into QVGRADE (G1COMP, G1GRADE, G1DESC) values ('ABC', 'G1', 'Grade One')");
    auto s = open();
    auto* absent = s->findChild<QComboBox*>("cmbabsent");
    ASSERT_EQ(absent->currentText(), "No");
    // Entered, the box keeps its text; the double-clicks are the shared Yes/No handler's.
    QFocusEvent in(QEvent::FocusIn);
    // The event is sent straight to the combo, so its handler has run by the time sendEvent
    // returns and the test does not depend on the window having focus.
    QApplication::sendEvent(absent, &in);
    EXPECT_EQ(ctx().entrytext, "No");
    // Cleared so that the "Y" expected below can only come from the double-click.
    ctx().resulttext.clear();
    QTest::mouseDClick(absent, Qt::LeftButton);
    EXPECT_EQ(absent->currentText(), "Yes");
    EXPECT_EQ(ctx().changed, "Y");
    EXPECT_EQ(ctx().resulttext, "Y");
    QTest::mouseDClick(absent, Qt::LeftButton);
    EXPECT_EQ(absent->currentText(), "No");
    EXPECT_EQ(ctx().resulttext, "N");
    // The grid-side box turns over the same way.
    auto* side = s->findChild<QComboBox*>("cmbgridright");
    // The starting choice is not assumed. The first double-click must change it and the second
    // must bring it back.
    const QString before = side->currentText();
    QTest::mouseDClick(side, Qt::LeftButton);
    EXPECT_NE(side->currentText(), before);
    QTest::mouseDClick(side, Qt::LeftButton);
    EXPECT_EQ(side->currentText(), before);
    // The leave-capture button goes with the leave boxes.
    auto* leave = s->findChild<QPushButton*>("btnleave");
    EXPECT_EQ(leave->text(), "Enter Leave Taken");
    EXPECT_FALSE(leave->isHidden()) << "leave boxes shown (p7flag108)";
    // A cost centre picked moves on to the grade.
    auto* cost = s->findChild<QTableWidget*>("dbgcost");
    // Row 0 has to exist, because the cellClicked signal below names it.
    ASSERT_GT(cost->rowCount(), 0);
    edit(s.get(), "edtcdesc")->setFocus();
    // The focus change and what it sets off may still be waiting in the event queue, so the queue
    // is run before the picker is checked, and again after the cell is picked.
    QApplication::processEvents();
    EXPECT_FALSE(cost->isHidden()) << "the description opens the cost-centre picker";
    // Emitting the signal runs the pick for row 0 directly, without depending on where the cell is
    // drawn offscreen.
    emit cost->cellClicked(0, 0);
    QApplication::processEvents();
    EXPECT_TRUE(cost->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), edit(s.get(), "edtgrade"));
    // The double-clicks marked the screen as changed, so the question on closing is given its
    // answer beforehand.
    dialogs->answer(qv::Answer::No);
    s->close();
}

TEST_F(WageLeaveScreen, WithoutLeaveOnShowTheLeaveCaptureButtonHidesWithTheLeaveBoxes)
{
    // Overrides the "Y" from SetUp, so the leave boxes start hidden and btnshowleaveClick has
    // something to bring out.
    sql("update QVPARAM set P7FLAG108 = 'N'");
    auto s = open();
    EXPECT_TRUE(s->findChild<QPushButton*>("btnleave")->isHidden());
    s->btnshowleaveClick();
    EXPECT_FALSE(s->findChild<QPushButton*>("btnleave")->isHidden());
    s->close();
}

TEST_F(WageLeaveScreen, LeviesAndDuesOfAnEmployeeWhoPaysNoneAreNotKept)
{
    sql("update QVCOMPANY set C2F7 = 'N'");
    sql("update QVMASTER set M1PAYNEC = 'N', M1UNIONFL = 'N' where M1NUMBER = '   10'");
    // Amounts left over from a time when the employee paid. They show as 0.00 on opening, but the
    // columns are checked only after a save, which must write the zeros over 5, 6 and 7.
    sql("update QVMONEY set M2NECE = 5, M2NECC = 6, M2UNION = 7 where M2NUMBER = '   10'");
    auto s = open();
    EXPECT_EQ(edit(s.get(), "Edtnece")->text(), "0.00");
    EXPECT_EQ(edit(s.get(), "edtunion")->text(), "0.00");
    type(s.get(), "edtsalary", "2300");
    save(s.get());
    EXPECT_DOUBLE_EQ(money("M2NECE"), 0.0);
    EXPECT_DOUBLE_EQ(money("M2NECC"), 0.0);
    EXPECT_DOUBLE_EQ(money("M2UNION"), 0.0);
    s->close();
}

TEST_F(WageLeaveScreen, TheGridSideCaptionGoesWithItsCombo)
{
    sql("update QVPARAM set P7FLAG52 = 'Y'");
    auto s = open();
    EXPECT_TRUE(label(s.get(), "lblgridright")->isHidden()) << "twenty lines keep the grid on the right";
    s->close();
    // The settings are changed between two screens, the first being closed before the second
    // opens, so that the new values are picked up on opening.
    sql("update QVPARAM set P7FLAG52 = 'N', P7FONT = 8");
    auto ten = open();
    EXPECT_FALSE(label(ten.get(), "lblgridright")->isHidden());
    EXPECT_EQ(ten->findChild<QTableWidget*>("dbgidmaster")->font().pointSize(), 8) << "the company's grid font";
    // Required net pay takes digits only.
    QLineEdit* net = edit(ten.get(), "edtnetreqd");
    net->setFocus();
    // Each key is checked by itself: the point is refused with a message while the 1 and the 5
    // stay, which leaves 15.
    QTest::keyClicks(net, "1.5");
    EXPECT_EQ(net->text(), "15");
    EXPECT_TRUE(dialogs->texts().contains(qv::kWageNonNumeric));
    ten->close();
}

} // namespace

namespace {

TEST_F(WageLeaveScreen, LeaveEarnedAsTypedCountsInTheLeaveDueAndCashInLieuPaysItOut)
{
    // A maximum of 0 means no limit. With the usual 10 days, the 15 and 12 expected below would be
    // cut down by a journal.
    sql("update QVLVETYPE set L2MAX = 0");
    sql("insert into QVLTRAN (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM, L3QTY, L3ACTYEAR) "
        "values ('ABC', '   10', 2024, 12, 'LE', 'B', '2024/12/31', 12, 2024)");
    {
        // The inner block destroys this screen before the second one opens. Its typed 3 is dropped
        // on closing, so the second half starts again from the stored 2 days.
        auto s = open();
        type(s.get(), "edtlveallow", "3");
        EXPECT_EQ(edit(s.get(), "edtlvedue")->text(), "15.000") << "12 brought forward and 3 earned";
        EXPECT_DOUBLE_EQ(money("M2LVEALLOW"), 2.0) << "nothing kept before the save";
        dialogs->answer(qv::Answer::No);
        s->close();
    }
    // Cash in lieu of leave: what is earned is paid out, and the save writes it as taken in cash.
    sql("update QVPARAM set P7FLAG82 = 'Y'");
    addAllowance(8, "Cash in Lieu", "C");
    auto s = open();
    type(s.get(), "edtlveallow", "3");
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "300.00") << "3 days at 100";
    // The 3 days earned are paid out at once, so they add nothing: 12 + 3 - 3 = 12, against 15
    // without cash in lieu.
    EXPECT_EQ(edit(s.get(), "edtlvedue")->text(), "12.000");
    // The earlier screen may already have left texts in the list, so the test compares the count
    // before and after the save instead of expecting an empty list.
    const auto shown = dialogs->texts().size();
    save(s.get());
    EXPECT_EQ(dialogs->texts().size(), shown) << texts().toStdString();
    EXPECT_DOUBLE_EQ(value("select L3QTY from QVLTRAN where L3COMP = 'ABC' and L3NUMBER = '   10' and L3TTYPE = 'C'").toDouble(),
                     -3.0);
    s->close();
}

} // namespace
