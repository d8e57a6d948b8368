// The monetary details screen's lines as the pay rules make them, driven offscreen by widget name
// on a real company database: the days-and-rates refresh with the service allowance and the
// leave rate, the in-house rate as the base of overtime, the cost-of-living line, the stores
// purchases and the split-cost rows. Figures are worked by hand in the comments.
#include "screens/wagescreentest.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "screens/employees/wagelines.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using qv::ctx;

namespace {

class WageLines : public h6test::WageScreenTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        setUpCompany();
        sql("insert into QVCOST (C1COMP, C1COST, C1DESC) values ('ABC', 'SALES', 'Sales')");
        sql("insert into QVGRADE (G1COMP, G1GRADE, G1DESC, G1GCOLAAMT) values ('ABC', 'G1', 'Grade One', 5.5)");
        const std::tuple<int, const char*, const char*, double> allow[] = {
            {5, "Taxable", "T", 0}, {6, "Leave Pay", "L", 0}, {10, "Overtime", "O", 1.5}, {15, "Service", "T", 0},
            {30, "Cost of Living", "T", 0}, {63, "Sunday Time", "O", 2}};
        for (const auto& [code, desc, type, rate] : allow)
            addAllowance(code, desc, type, rate);
        addDeduction(20, "Stores");
        addDeduction(50, "Loan Repay");
        addMaster("   10", "Moyo", "Tendai", 3000, 26, 115.3846, 0);
        sql("update QVMASTER set M1GRADE = 'G1' where M1COMP = 'ABC' and M1NUMBER = '   10'");
        sql("insert into QVMONEY (M2COMP, M2NUMBER, M2LVEALLOW) values ('ABC', '   10', 0)");
        sql("insert into QVDATES (D3COMP, D3NUMBER, D3START) values ('ABC', '   10', '01/02/2020')");
        sql("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values ('ABC', '   10', 1, 50, 25)");
        startOnFirstEmployee();
    }

    // A wages company whose employee 10 is paid by the hours of his cost-centre rows, at 10.00 an hour.
    void paidByCostCentre()
    {
        sql("update QVCOMPANY set C2SW = 'W'");
        sql("update QVPARAM set P7FLAG43 = 'Y'");
        sql("update QVMASTER set M1RATE = 10, M1SALARY = 260 where M1NUMBER = '   10'");
    }
    void addCostRow(const char* cost, int hours, int overtime3)
    {
        sql("insert into QVMCOST (C10COMP, C10NUMBER, C10COST, C10HOURS, C10OTIME3) values ('ABC', '   10', ?, ?, ?)",
            {QString::fromLatin1(cost), hours, overtime3});
    }

public:
    struct Row {
        int seq, code;
        double amount, qty;
        bool operator==(const Row& o) const
        {
            return seq == o.seq && code == o.code && qAbs(amount - o.amount) < 1e-6 && qAbs(qty - o.qty) < 1e-6;
        }
    };
    std::vector<Row> rows(const char* sql)
    {
        std::vector<Row> out;
        QSqlQuery q = qv::dm().ibquorin.exec(QString::fromLatin1(sql));
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble()});
        return out;
    }

protected:
    std::vector<Row> earn()
    {
        return rows("select E2SEQ, E2ALLOW, E2AMT, E2QTY from QVEARN where E2COMP = 'ABC' and E2NUMBER = '   10' order by E2SEQ");
    }
    std::vector<Row> less()
    {
        return rows("select L1SEQ, L1DEDN, L1AMT, 0 from QVLESS where L1COMP = 'ABC' and L1NUMBER = '   10' order by L1SEQ");
    }
};

void PrintTo(const WageLines::Row& r, std::ostream* os)
{
    *os << "{" << r.seq << ", " << r.code << ", " << r.amount << ", " << r.qty << "}";
}

// A code put on a line first works the days and rates out again: the service allowance (5 years
// from 01/02/2020 to 31/03/2025, at 2% a year of 3,000.00: 300.00) takes the first free line but
// the one being filled in, and the leave rate follows the salary (3,000.00 over the 22 days of a
// month: 136.3636).
TEST_F(WageLines, ACodePutOnALineWorksTheServiceAllowanceAndTheLeaveRateOut)
{
    sql("update QVPARAM set P7FLAG12 = 'Y', P7FLAG20 = 'Y', P7SERVPCENT = 2");
    sql("update QVQUEST set Q1SERVALLOWCODE = 15");
    auto s = open();
    EXPECT_EQ(s->line(1).code, 0);
    type(s.get(), "edtcd1", "5");
    EXPECT_EQ(texts(), "");
    EXPECT_EQ(s->line(1).code, 5);
    EXPECT_EQ(s->line(2).code, 15);
    EXPECT_EQ(edit(s.get(), "edtcd2")->text(), "15");
    EXPECT_EQ(edit(s.get(), "edtamt2")->text(), "300.00");
    EXPECT_EQ(edit(s.get(), "edtlrate")->text(), "136.3636");
    type(s.get(), "edtamt1", "50");
    // Applied again on another line, the service allowance keeps its own line.
    type(s.get(), "edtcd3", "6");
    EXPECT_EQ(s->line(2).code, 15);
    EXPECT_EQ(s->line(4).code, 0);
    // Leave pay at the leave rate worked out: 2 x 136.3636 = 272.7272.
    type(s.get(), "edtq3", "2");
    EXPECT_EQ(edit(s.get(), "edtamt3")->text(), "272.73");
    save(s.get());
    EXPECT_EQ(earn(), (std::vector<Row>{{1, 5, 50, 0}, {2, 15, 300, 0}, {3, 6, 272.73, 2}}));
    EXPECT_DOUBLE_EQ(value("select M1LRATE from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   10'").toDouble(), 136.3636);
    s->close();
}

// Without a year of service, or with the switch off, no service allowance is made.
TEST_F(WageLines, NoServiceAllowanceWithoutTheSwitchOrAYearOfService)
{
    const std::pair<const char*, const char*> cases[] = {{"N", "01/02/2020"}, {"Y", "01/06/2024"}};
    for (const auto& [flag, start] : cases) {
        sql("update QVPARAM set P7FLAG12 = ?, P7FLAG20 = 'Y', P7SERVPCENT = 2", {QString::fromLatin1(flag)});
        sql("update QVQUEST set Q1SERVALLOWCODE = 15");
        sql("update QVDATES set D3START = ? where D3NUMBER = '   10'", {QString::fromLatin1(start)});
        auto s = open();
        type(s.get(), "edtcd1", "5");
        for (int n = 1; n <= 10; ++n)
            EXPECT_NE(s->line(n).code, 15) << flag << " " << start;
        s->close();
    }
}

// Overtime is valued at the in-house rate of the grade when the company keeps in-house rates:
// the kind picked ("In-House" the grade's own minimum 4.00, "Horticulture" its horticulture
// minimum 3.00, "Agriculture" the employee's rate 2.00), at 1.5 x 10 hours.
TEST_F(WageLines, OvertimeTakesTheInHouseRateOfTheKindPicked)
{
    sql("update QVQUEST set Q1FLAG42 = 'Y'");
    sql("update QVGRADE set G1OURMIN = 4, G1HORTMIN = 3");
    sql("update QVMASTER set M1MINWAGE = 'Y', M1INHOUSE = 'I', M1RATE = 2 where M1NUMBER = '   10'");
    auto s = open();
    auto* kind = s->findChild<QComboBox*>(QStringLiteral("cmbinhouse"));
    ASSERT_NE(kind, nullptr);
    EXPECT_FALSE(kind->isHidden());
    EXPECT_EQ(kind->currentText(), "In-House");
    type(s.get(), "edtcd1", "10");
    type(s.get(), "edtq1", "10");
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "60.00");
    kind->setCurrentText("Horticulture");
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "45.00");
    // A double click steps the kind on: "Horticulture" to "In-House", then to "Agriculture".
    QTest::mouseDClick(kind, Qt::LeftButton);
    EXPECT_EQ(kind->currentText(), "In-House");
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "60.00");
    QTest::mouseDClick(kind, Qt::LeftButton);
    EXPECT_EQ(kind->currentText(), "Agriculture");
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "30.00");
    save(s.get());
    EXPECT_EQ(earn(), (std::vector<Row>{{1, 10, 30, 10}}));
    EXPECT_EQ(value("select M1INHOUSE from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   10'").toString().trimmed(), "A");
    s->close();
}

// The cost-of-living line is made again from the grade when the employee is shown: 5.50 a day
// over his 26 days and the 4 overtime hours of his lines, 30 x 5.50 = 165.00, in place of the
// stored 999.00; it keeps its amount when the lines are worked out again.
TEST_F(WageLines, TheCostOfLivingLineIsMadeFromTheGradeAndShownAtOnce)
{
    sql("update QVQUEST set Q1FLAG26 = 'Y', Q1GCOLA = 30, Q1FLAG29 = 'Y'");
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 1, 10, 692.31, 4)");
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 2, 30, 999, 0)");
    auto s = open();
    EXPECT_EQ(s->line(2).code, 30);
    EXPECT_EQ(edit(s.get(), "edtamt2")->text(), "165.00");
    type(s.get(), "edtcd3", "5");
    type(s.get(), "edtamt3", "10");
    EXPECT_EQ(edit(s.get(), "edtamt2")->text(), "165.00");
    save(s.get());
    EXPECT_EQ(earn(), (std::vector<Row>{{1, 10, 692.31, 4}, {2, 30, 165, 0}, {3, 5, 10, 0}}));
    s->close();
}

// With the switch that keeps the stored COLA line, the stored line stands.
TEST_F(WageLines, AStoredCostOfLivingLineStandsWhenTheCompanyKeepsIt)
{
    sql("update QVQUEST set Q1FLAG26 = 'Y', Q1GCOLA = 30, Q1FLAG29 = 'N'");
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 1, 30, 120, 0)");
    auto s = open();
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "120.00");
    s->close();
}

// Stores purchases: 2 of an item at 10.25 and 1.5 at 4.00 give 26.50, shown as a deduction of
// code 20 in the first free deduction line; it is the stores' value, not written as a deduction.
TEST_F(WageLines, StoresPurchasesShowAsADeductionAndAreNotWrittenAsOne)
{
    sql("update QVPARAM set P7FLAG102 = 'Y'");
    sql("insert into QVSTCODE (S4COMP, S4ITEM, S4DESC, S4SELL) values ('ABC', '00001', 'Mealie Meal', 10.25)");
    sql("insert into QVSTCODE (S4COMP, S4ITEM, S4DESC, S4SELL) values ('ABC', '00002', 'Soap', 4)");
    sql("insert into QVSTORE (S3COMP, S3NUMBER, S3QTY1, S3QTY2) values ('ABC', '   10', 2, 1.5)");
    // A stores line written before gives way to the value of the stores now.
    sql("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values ('ABC', '   10', 3, 20, 99)");
    auto s = open();
    EXPECT_EQ(s->deduction(1).code, 50);
    EXPECT_EQ(s->deduction(2).code, 20);
    EXPECT_EQ(edit(s.get(), "edtded2")->text(), "20");
    EXPECT_EQ(edit(s.get(), "edtdd2")->text(), "Stores");
    EXPECT_EQ(edit(s.get(), "edtdamt2")->text(), "26.50");
    EXPECT_TRUE(edit(s.get(), "edtdamt2")->isReadOnly());
    EXPECT_EQ(s->deduction(3).code, 0);
    // The sundry deductions: 25.00 and the stores 26.50.
    EXPECT_EQ(edit(s.get(), "edttotdedn")->text(), "51.50");
    // Code 20 typed on a line is skipped while the stores are kept.
    type(s.get(), "edtded3", "20");
    EXPECT_EQ(s->deduction(3).code, 0);
    type(s.get(), "edtded3", "50");
    type(s.get(), "edtdamt3", "5");
    save(s.get());
    EXPECT_EQ(texts(), "");
    EXPECT_EQ(less(), (std::vector<Row>{{1, 50, 25, 0}, {3, 50, 5, 0}}));
    s->close();
}

// Split costs of a wages company: the rows of the cost centres give the days (100 + 60 normal
// hours) and the overtime lines: column 3 (code 63, x 2) 4 hours and 2 hours at the rate 10.00:
// 6 x 2 x 10 = 120.00; a row without any time is deleted, the others get their amounts (100 x 10 =
// 1,000.00 and 4 x 2 x 10 = 80.00).
TEST_F(WageLines, SplitCostRowsGiveTheDaysAndTheOvertimeLines)
{
    paidByCostCentre();
    addCostRow("ADMIN", 100, 4);
    addCostRow("SALES", 60, 2);
    addCostRow("STORE", 0, 0);
    // A cost line of before goes: the rows make the cost lines again.
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 1, 63, 999, 9)");
    auto s = open();
    EXPECT_EQ(texts(), "");
    EXPECT_EQ(edit(s.get(), "edtdays")->text(), "160.00");
    EXPECT_EQ(s->line(1).code, 63);
    EXPECT_DOUBLE_EQ(double(s->line(1).qty), 6.0);
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "120.00");
    EXPECT_EQ(s->line(2).code, 0);
    EXPECT_EQ(value("select count(*) from QVMCOST where C10COMP = 'ABC' and C10COST = 'STORE'").toInt(), 0);
    EXPECT_DOUBLE_EQ(value("select C10AMT from QVMCOST where C10COMP = 'ABC' and C10COST = 'ADMIN'").toDouble(), 1000.0);
    EXPECT_DOUBLE_EQ(value("select C10AMT3 from QVMCOST where C10COMP = 'ABC' and C10COST = 'ADMIN'").toDouble(), 80.0);
    save(s.get());
    EXPECT_EQ(earn(), (std::vector<Row>{{1, 63, 120, 6}}));
    EXPECT_DOUBLE_EQ(value("select M1DAYS from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   10'").toDouble(), 160.0);
    s->close();
}

// US$ short time of an employee paid in both currencies: 2 days at the US$ rate 10.00 are 20.00,
// and his US$ net basic 260.00 - 20.00 = 240.00; with no short time the two boxes are hidden.
TEST_F(WageLines, UsdShortTimeAndNetShowForBothCurrencies)
{
    sql("update QVPARAM set P7FLAG122 = 'E'");
    sql("update QVQUEST set Q1FLAG25 = 'Y'");
    sql("update QVCOMPANY set C2STIMEHD = 'D', C2TIMEHD = 'D'");
    sql("update QVMASTER set M1NSTSAL = 260, M1NSTRATE = 10 where M1NUMBER = '   10'");
    auto s = open();
    ASSERT_TRUE(ctx().bothmode);
    EXPECT_TRUE(edit(s.get(), "edtnststamt")->isHidden());
    EXPECT_TRUE(edit(s.get(), "edtnetnst")->isHidden());
    type(s.get(), "edtstime", "2");
    EXPECT_FALSE(edit(s.get(), "edtnststamt")->isHidden());
    EXPECT_EQ(edit(s.get(), "edtnststamt")->text(), "20.00");
    EXPECT_EQ(edit(s.get(), "edtnetnst")->text(), "240.00");
    // The local short time: 2 x 115.3846 = 230.77.
    EXPECT_EQ(edit(s.get(), "edtshorttime")->text(), "230.77");
    type(s.get(), "edtstime", "");
    EXPECT_TRUE(edit(s.get(), "edtnststamt")->isHidden());
    s->close();
}

// Which basic-pay boxes take typing: a salaries company types the salary and the US$ salary, a
// wages company the rate and the US$ rate; a minimum-wage employee none of them, and the next
// employee shown has his boxes back.
TEST_F(WageLines, TheBasicPayBoxesTakeTypingByPayKindAndMinimumWage)
{
    sql("update QVMASTER set M1MINWAGE = 'Y' where M1NUMBER = '   10'");
    sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1COST, M1NAME, M1FIRST, M1SALARY, M1DAYS, M1RATE, M1EXEMP, "
        "M1CURRENT, M1ABSENT, M1MINWAGE, M1TAXIND, M1PAYMEDAID, M1ENDYR, M1ENDDM) values ('ABC', '   11', '  1', 'ADMIN', "
        "'Banda', 'Rudo', 2600, 26, 100, 'N', 'Y', 'N', 'N', 'A', 'N', 0, 0)");
    sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5CURRENT, P5ABSENT) values ('ABC', '  1', '   11', 'Y', 'N')");
    const char* const boxes[] = {"edtsalary", "edtusdsal", "edtnstrate"};
    for (const char* sw : {"S", "W"}) {
        sql("update QVCOMPANY set C2SW = ?", {QString::fromLatin1(sw)});
        ctx().m1number = "   10";
        auto s = open();
        ASSERT_EQ(s->findChild<QLineEdit*>("edtempno")->text(), "   10");
        for (const char* box : boxes)
            EXPECT_TRUE(edit(s.get(), box)->isReadOnly()) << sw << " " << box;
        button(s.get(), "btnnext")->click();
        ASSERT_EQ(s->findChild<QLineEdit*>("edtempno")->text(), "   11");
        const bool waged = QLatin1String(sw) == QLatin1String("W");
        EXPECT_EQ(edit(s.get(), "edtsalary")->isReadOnly(), waged) << sw;
        EXPECT_EQ(edit(s.get(), "edtrate")->isReadOnly(), !waged) << sw;
        EXPECT_EQ(edit(s.get(), "edtusdsal")->isReadOnly(), waged) << sw;
        EXPECT_EQ(edit(s.get(), "edtnstrate")->isReadOnly(), !waged) << sw;
        s->close();
    }
}

// A minimum-wage employee is shown at his grade's minimum: 3,500.00 for a salaries company.
TEST_F(WageLines, AMinimumWageEmployeeIsShownAtTheGradeMinimum)
{
    sql("update QVGRADE set G1NEWMIN = 3500");
    sql("update QVMASTER set M1MINWAGE = 'Y' where M1NUMBER = '   10'");
    auto s = open();
    EXPECT_EQ(edit(s.get(), "edtsalary")->text(), "3,500.00");
    s->close();
}

// Agricultural staff paid in US$ at the market rate: the salary boxes hold the US$ salary and
// rate, and the local salary is 0 when saved.
TEST_F(WageLines, AgriculturalUsdStaffShowTheUsdSalaryInTheSalaryBox)
{
    sql("update QVPARAM set P7SECTOR = 'Agr', P7FLAG122 = 'E'");
    sql("update QVQUEST set Q1FLAG60 = 'Y'");
    sql("update QVMASTER set M1NSTSAL = 300, M1NSTRATE = 11.5385 where M1NUMBER = '   10'");
    auto s = open();
    EXPECT_EQ(edit(s.get(), "edtsalary")->text(), "300.00");
    EXPECT_EQ(edit(s.get(), "edtrate")->text(), "11.5385");
    type(s.get(), "edtcd1", "5");
    type(s.get(), "edtamt1", "1");
    save(s.get());
    EXPECT_DOUBLE_EQ(value("select M1SALARY from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   10'").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(value("select M1NSTSAL from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   10'").toDouble(), 300.0);
    s->close();
}

// Lines of codes paid in US$ are shown in the highlight colour for an employee paid in both
// currencies; a local line keeps the screen's colour.
TEST_F(WageLines, UsdLinesTakeTheHighlightColour)
{
    sql("update QVPARAM set P7FLAG122 = 'E'");
    sql("update QVQUEST set Q1FLAG25 = 'Y'");
    sql("update QVMASTER set M1NSTSAL = 260, M1NSTRATE = 10 where M1NUMBER = '   10'");
    sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE, A1NSTFLAG) values ('ABC', 40, 'US Bonus', 'T', 0, 'Y')");
    sql("update QVDEDN set D1NSTFLAG = 'Y' where D1DEDN = 20");
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 1, 40, 10, 0)");
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 2, 5, 10, 0)");
    sql("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values ('ABC', '   10', 2, 20, 3)");
    auto s = open();
    ASSERT_TRUE(ctx().bothmode);
    auto base = [&](const char* name) { return edit(s.get(), name)->palette().color(QPalette::Base); };
    EXPECT_EQ(base("edtad1"), ctx().highlightcolour);
    EXPECT_EQ(base("edtad2"), ctx().backcolour);
    EXPECT_EQ(base("edtdd2"), ctx().highlightcolour);
    EXPECT_EQ(base("edtdd1"), ctx().backcolour);
    s->close();
}

// Cash in lieu of leave worked out by pay point: the stored cash-in-lieu line of an employee of a
// pay point that works it out is the screen's own, not a line of his; at another pay point it is
// his line.
TEST_F(WageLines, CashInLieuByPayPoint)
{
    sql("update QVPARAM set P7FLAG82 = 'P'");
    sql("update QVPPT set P1AUTOCILL = 'Y' where P1PPT = '  1'");
    sql("insert into QVPPT (P1COMP, P1PPT, P1DESC, P1AUTOCILL) values ('ABC', '  2', 'Branch', 'N')");
    sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1COST, M1NAME, M1FIRST, M1SALARY, M1DAYS, M1RATE, M1EXEMP, "
        "M1CURRENT, M1ABSENT, M1MINWAGE, M1TAXIND, M1PAYMEDAID, M1ENDYR, M1ENDDM, M1LRATE) values ('ABC', '   11', '  2', "
        "'ADMIN', 'Banda', 'Rudo', 2600, 26, 100, 'N', 'Y', 'N', 'N', 'A', 'N', 0, 0, 55)");
    sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5CURRENT, P5ABSENT) values ('ABC', '  2', '   11', 'Y', 'N')");
    addAllowance(8, "Cash in Lieu", "C");
    for (const char* number : {"   10", "   11"})
        sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', ?, 1, 8, 55, 1)",
            {QString::fromLatin1(number)});
    auto s = open();
    ASSERT_EQ(s->findChild<QLineEdit*>("edtempno")->text(), "   10");
    EXPECT_EQ(s->line(1).code, 0);
    button(s.get(), "btnnext")->click();
    ASSERT_EQ(s->findChild<QLineEdit*>("edtempno")->text(), "   11");
    EXPECT_EQ(s->line(1).code, 8);
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "55.00");
    s->close();
}

// Days typed below the short time (a company that holds the short time against the days): the
// short time is refused with its two messages and emptied.
TEST_F(WageLines, DaysBelowTheShortTimeEmptyTheShortTime)
{
    sql("update QVPARAM set P7FLAG77 = 'Y'");
    sql("update QVCOMPANY set C2STIMEHD = 'D', C2TIMEHD = 'D'");
    sql("update QVMASTER set M1STIME = 10 where M1NUMBER = '   10'");
    auto s = open();
    EXPECT_EQ(edit(s.get(), "edtstime")->text(), "10.00");
    type(s.get(), "edtdays", "5");
    EXPECT_EQ(texts(), "nettime -5.00 | " + qv::kWageShortTimeTooLong);
    EXPECT_EQ(edit(s.get(), "edtstime")->text(), "");
    save(s.get());
    EXPECT_DOUBLE_EQ(value("select M1STIME from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   10'").toDouble(), 0.0);
    s->close();
}

// A shown employee has the keyboard on the first free allowance line.
TEST_F(WageLines, TheFirstFreeLineHasTheKeyboard)
{
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 1, 5, 10, 0)");
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 2, 15, 20, 0)");
    auto s = open();
    s->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit(s.get(), "edtcd3"));
    s->close();
}

// A daily-rate line is worked out at once (26 days at 10.00: 260.00) and the keyboard goes on to
// the next line; a typed overtime code waits for its quantity.
TEST_F(WageLines, ALineWorkedOutByItselfMovesOnToTheNextLine)
{
    addAllowance(70, "Daily", "D", 10);
    auto s = open();
    s->activateWindow();
    QApplication::processEvents();
    edit(s.get(), "edtcd1")->setFocus();
    type(s.get(), "edtcd1", "70");
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "260.00");
    EXPECT_EQ(QApplication::focusWidget(), edit(s.get(), "edtcd2"));
    type(s.get(), "edtcd2", "10");
    EXPECT_EQ(QApplication::focusWidget(), edit(s.get(), "edtq2"));
    s->close();
}

// A company that keeps no hours a day takes the pay run's 8: 4 hours of short time against normal
// time in days at 100.00 a day are half a day, 50.00, and 25.50 days are left of 26.
TEST_F(WageLines, ShortTimeInHoursTakesTheDefaultHoursADay)
{
    sql("update QVCOMPANY set C2STIMEHD = 'H', C2TIMEHD = 'D', C2HPDAY = 0");
    sql("update QVMASTER set M1RATE = 100, M1SALARY = 2600 where M1NUMBER = '   10'");
    auto s = open();
    type(s.get(), "edtstime", "4");
    EXPECT_EQ(edit(s.get(), "edtshorttime")->text(), "50.00");
    EXPECT_EQ(edit(s.get(), "edtnettime")->text(), "25.50");
    EXPECT_EQ(edit(s.get(), "edtnetsal")->text(), "2,550.00");
    s->close();
}

// The employee's surname has a box of its own, and the program's release shows at the top.
TEST_F(WageLines, SurnameAndVersion)
{
    auto s = open();
    EXPECT_EQ(edit(s.get(), "dbsurname")->text(), "Moyo");
    EXPECT_TRUE(edit(s.get(), "dbsurname")->isReadOnly());
    auto* version = s->findChild<QLabel*>(QStringLiteral("lblversion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), "Quorin " + ctx().versioncaption);
    EXPECT_EQ(s->findChild<QPushButton*>(QStringLiteral("btnnext"))->text(), "&Next (F3)");
    s->close();
}

// A US$ salary typed as 0 leaves an employee with US$ lines paid in both currencies; without
// them he is paid in ZWG only.
TEST_F(WageLines, AUsdSalaryOfNothingKeepsTheUsdLines)
{
    sql("update QVPARAM set P7FLAG122 = 'E'");
    sql("update QVQUEST set Q1FLAG25 = 'Y'");
    sql("update QVMASTER set M1NSTSAL = 260, M1NSTRATE = 10 where M1NUMBER = '   10'");
    sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE, A1NSTFLAG) values ('ABC', 40, 'US Bonus', 'T', 0, 'Y')");
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 1, 40, 10, 0)");
    auto s = open();
    ASSERT_TRUE(ctx().bothmode);
    type(s.get(), "edtusdsal", "0");
    EXPECT_TRUE(ctx().bothmode);
    EXPECT_FALSE(ctx().zwgonly);
    type(s.get(), "edtcd1", "0");
    type(s.get(), "edtusdsal", "1");
    type(s.get(), "edtusdsal", "0");
    EXPECT_FALSE(ctx().bothmode);
    EXPECT_TRUE(ctx().zwgonly);
    s->close();
}

// Cash in lieu of leave worked out by itself for leave paid in US$ only: no local leave rate, the
// US$ one from the US$ leave base (3,000.00 at 10 to the US$, 300.00, and the US$ salary 260.00:
// 560.00) over 22 leave days, 25.4545; 2 days, 50.91.
TEST_F(WageLines, CashInLieuOfLeavePaidInUsd)
{
    sql("update QVPARAM set P7FLAG122 = 'E', P7FLAG82 = 'Y', P7FLAG108 = 'Y'");
    sql("update QVQUEST set Q1FLAG25 = 'Y', Q1FLAG34 = 'U'");
    sql("update QVMASTER set M1NSTSAL = 260, M1NSTRATE = 10 where M1NUMBER = '   10'");
    sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3CROSSRATE) values ('ABC', 2025, 3, 10)");
    sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE, A1NSTFLAG) values ('ABC', 8, 'Cash in Lieu', 'C', 0, 'Y')");
    auto s = open();
    ASSERT_TRUE(ctx().bothmode);
    type(s.get(), "edtlveallow", "2");
    EXPECT_EQ(s->line(1).code, 8);
    EXPECT_DOUBLE_EQ(double(s->line(1).qty), 2.0);
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "50.91");
    s->close();
}

// A grade picked moves the lines valued at its rates: overtime at the in-house minimum of the
// grade, 1.5 x 10 x 4.00 = 60.00, then 1.5 x 10 x 6.00 = 90.00 under the grade picked.
TEST_F(WageLines, AGradePickedRevaluesTheLinesAtItsRates)
{
    sql("update QVQUEST set Q1FLAG42 = 'Y'");
    sql("update QVGRADE set G1OURMIN = 4");
    sql("insert into QVGRADE (G1COMP, G1GRADE, G1DESC, G1OURMIN) values ('ABC', 'G2', 'Grade Two', 6)");
    sql("update QVMASTER set M1INHOUSE = 'I' where M1NUMBER = '   10'");
    auto s = open();
    type(s.get(), "edtcd1", "10");
    type(s.get(), "edtq1", "10");
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "60.00");
    auto* grades = s->findChild<QTableWidget*>(QStringLiteral("dbggrade"));
    ASSERT_NE(grades, nullptr);
    for (int r = 0; r < grades->rowCount(); ++r)
        if (grades->item(r, 0)->text().trimmed() == "G2")
            grades->cellClicked(r, 0);
    EXPECT_EQ(edit(s.get(), "edtgrade")->text().trimmed(), "G2");
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "90.00");
    save(s.get());
    EXPECT_EQ(earn(), (std::vector<Row>{{1, 10, 90, 10}}));
    s->close();
}

// An operator who may only enquire sees the split-cost rows valued, and nothing of them is stored.
TEST_F(WageLines, SplitCostRowsAreNotStoredUnderEnquiry)
{
    paidByCostCentre();
    addCostRow("ADMIN", 100, 4);
    addCostRow("STORE", 0, 0);
    ctx().accesslevel = "E";
    auto s = open();
    EXPECT_EQ(edit(s.get(), "edtdays")->text(), "100.00");
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "80.00");
    EXPECT_EQ(value("select count(*) from QVMCOST where C10COMP = 'ABC' and C10COST = 'STORE'").toInt(), 1);
    EXPECT_DOUBLE_EQ(value("select coalesce(C10AMT, 0) from QVMCOST where C10COMP = 'ABC' and C10COST = 'ADMIN'").toDouble(), 0.0);
    s->close();
}

// A deduction code typed on an empty line waits for its amount; typed over another code it moves
// on to the next line's code, the line keeping its amount.
TEST_F(WageLines, ADeductionCodeTypedOverAnotherMovesOnToTheNextLine)
{
    auto s = open();
    s->activateWindow();
    QApplication::processEvents();
    edit(s.get(), "edtded2")->setFocus();
    type(s.get(), "edtded2", "20");
    EXPECT_EQ(QApplication::focusWidget(), edit(s.get(), "edtdamt2"));
    edit(s.get(), "edtded1")->setFocus();
    QApplication::processEvents();
    type(s.get(), "edtded1", "20");
    EXPECT_EQ(s->deduction(1).code, 20);
    EXPECT_DOUBLE_EQ(double(s->deduction(1).amount), 25.0);
    EXPECT_EQ(QApplication::focusWidget(), edit(s.get(), "edtded2"));
    s->close();
}

// Mining: the US$ salary follows the short time from the whole period's US$ salary, however often
// the short time is typed: 2 days cleared again give the 260.00 back; 2 days then 3 days of 26
// leave 23 x 260.00 / 26 = 230.00 (not 3 days off the 240.00 of 2 days).
TEST_F(WageLines, MiningShortTimeIsTakenFromTheWholePeriodsUsdSalary)
{
    sql("update QVPARAM set P7SECTOR = 'Min', P7FLAG122 = 'E'");
    sql("update QVQUEST set Q1FLAG25 = 'Y'");
    sql("update QVCOMPANY set C2STIMEHD = 'D', C2TIMEHD = 'D', C2NORMALTIME = 26");
    sql("update QVMASTER set M1NSTSAL = 260, M1NSTRATE = 10 where M1NUMBER = '   10'");
    auto usd = [this] { return value("select M1NSTSAL from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   10'").toDouble(); };
    auto s = open();
    type(s.get(), "edtstime", "2");
    type(s.get(), "edtstime", "");
    save(s.get());
    EXPECT_DOUBLE_EQ(usd(), 260.0);
    type(s.get(), "edtstime", "2");
    type(s.get(), "edtstime", "3");
    save(s.get());
    EXPECT_DOUBLE_EQ(usd(), 230.0);
    s->close();
}

// The allowance code grid shows while a code box has the keyboard and goes when the keyboard leaves
// the grid for another box.
TEST_F(WageLines, TheCodeGridGoesWhenTheKeyboardLeavesIt)
{
    auto s = open();
    s->activateWindow();
    QApplication::processEvents();
    auto* grid = s->findChild<QTableWidget*>(QStringLiteral("dbgallow"));
    ASSERT_NE(grid, nullptr);
    edit(s.get(), "edtcd2")->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(grid->isHidden());
    grid->setFocus();
    QApplication::processEvents();
    edit(s.get(), "edtsalary")->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(grid->isHidden());
    s->close();
}

} // namespace
