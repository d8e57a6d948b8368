// Split-cost and daily-cost allocation: valuing the split rows and their overtime columns, the
// list of cost centres, the daily rows at task or own rates, and the company checks.
#include "payroll/calc/costsplit.h"

#include "payroll/paygen/paygen.h"
#include "payroll/calc/slots.h"
#include "payrolltest.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// One employee paid 10 an hour, with time and overtime in hours and an 8-hour day. The split tests
// add QVMCOST rows and then call in a fixed order: f208mcostrates() sets the rate and the column
// multipliers, f207addmcost() values and lists the rows with them, and f212mcostotime() puts the
// overtime columns into the earnings slots.
class CostSplit : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addEmployee(QStringLiteral("00001"));
        Context& c = ctx();
        // Overtime rate 10 an hour: the in-house rate of the employee.
        c.q1flag42 = QStringLiteral("Y");
        c.m1inhouse = QStringLiteral("A");
        c.m1rate = 10;
        c.c2timehd = QStringLiteral("H");
        c.c2otimehd = QStringLiteral("H");
        c.c2hpday = 8;
        // Every code starts as a plain type with rate 0, so a column gets a value just where a
        // test asks for it. The overtime codes 1 and 2 must be set after this loop, which would
        // otherwise overwrite them.
        for (int code = 1; code < 300; ++code) {
            c.allowtypes[size_t(code)] = QStringLiteral("T");
            c.allowrate[size_t(code)] = 0;
            c.allowusd[size_t(code)] = QStringLiteral("N");
        }
        c.allowtypes[1] = c.allowtypes[2] = QStringLiteral("O");
        c.allowrate[1] = 1.5;
        c.allowrate[2] = 2;
    }
    // Fills the first and third overtime columns, which belong to codes 1 and 63 in these tests.
    void addSplit(const QString& cost, double hours, double ot1 = 0, double ot3 = 0)
    {
        insertRow(QStringLiteral("QVMCOST"), {{"C10COMP", QStringLiteral("ABC")}, {"C10NUMBER", QStringLiteral("00001")},
                                              {"C10COST", cost}, {"C10HOURS", hours}, {"C10OTIME1", ot1}, {"C10OTIME3", ot3}});
    }
    double earnAmount(int code)
    {
        for (int i = 1; i <= 20; ++i)
            if (payemp().earnslots[size_t(i)].code == code) return payemp().earnslots[size_t(i)].amount;
        // A missing line gives -1, because a line with amount 0 is a valid result that one of the
        // tests looks for.
        return -1;
    }
};

TEST_F(CostSplit, OvertimeInDaysAgainstNormalTimeInHours)
{
    ctx().c2otimehd = QStringLiteral("D");
    // No normal hours, just one day of overtime in the first column. The row is kept, since
    // overtime alone counts as time.
    addSplit(QStringLiteral("FARM"), 0, 1);
    f208mcostrates();
    f207addmcost();
    ASSERT_EQ(payemp().mccount, 1);
    // 1 x 1.5 x 10 an hour x 8 hours: the overtime rate comes in the unit of overtime (80 a day).
    EXPECT_DOUBLE_EQ(double(payemp().mcotrate), 80);
    EXPECT_DOUBLE_EQ(payemp().mcotamt[1], 120);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select c10amt1 from qvmcost")).toDouble(), 120);
    // The slot takes the value and the quantity from the totals of the step before: 120 for one
    // day, with the quantity still in days.
    f212mcostotime();
    EXPECT_DOUBLE_EQ(earnAmount(1), 120);
    EXPECT_DOUBLE_EQ(payemp().earnslots[1].quantity, 1);
}

TEST_F(CostSplit, RowsAreValuedListedAndEmptyOnesDeleted)
{
    // The 20 hours at 10 give the amount of 200. The 2 overtime hours add to the total time (22)
    // but not to this amount, as overtime is valued in its own columns.
    addSplit(QStringLiteral("ADMIN"), 20, 2);
    addSplit(QStringLiteral("FARM"), 10);
    addSplit(QStringLiteral("SHOP"), 0);   // no time at all
    f208mcostrates();
    f207addmcost();
    EXPECT_EQ(payemp().mccount, 2);
    EXPECT_EQ(payemp().mclist[1].cost, QStringLiteral("ADMIN"));
    EXPECT_DOUBLE_EQ(payemp().mclist[1].amount, 200);
    EXPECT_DOUBLE_EQ(payemp().mclist[1].totaltime, 22);
    EXPECT_DOUBLE_EQ(payemp().mclist[2].amount, 100);
    EXPECT_DOUBLE_EQ(payemp().mctotaltime, 32);
    EXPECT_DOUBLE_EQ(payemp().mchourstotal, 30);
    // The hours of the rows, 20 + 10, replace the employee's time; the overtime is left out here.
    EXPECT_DOUBLE_EQ(ctx().m1days, 30);
    EXPECT_EQ(payemp().mcowncost, QStringLiteral("N"));   // a row for his own cost centre ADMIN
    EXPECT_EQ(payemp().mcfirstcost, QStringLiteral("ADMIN"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvmcost where c10cost = 'SHOP'")).toInt(), 0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select c10amt from qvmcost where c10cost = 'FARM'")).toDouble(), 100);
}

TEST_F(CostSplit, ColumnsOfCodesThatAreNotOvertimeCarryNoValue)
{
    // Column 5 belongs to code 65, which is made an overtime code at rate 3, so that one column
    // has a multiplier while column 3 has none.
    ctx().allowtypes[65] = QStringLiteral("O");
    ctx().allowrate[65] = 3;
    ctx().allowrate[63] = 9;   // code 63 is not an overtime code: its column is worth nothing
    addSplit(QStringLiteral("FARM"), 0, 0, 2);
    f208mcostrates();
    EXPECT_DOUBLE_EQ(double(payrun().mcmult[3]), 0);
    EXPECT_DOUBLE_EQ(double(payrun().mcmult[5]), 3);
    EXPECT_EQ(payrun().mcanyot, QStringLiteral("Y"));
    f207addmcost();
    f212mcostotime();
    // The result is 0 and not the -1 of a missing line, so the two hours stay visible as a
    // quantity.
    EXPECT_DOUBLE_EQ(earnAmount(63), 0);   // the line is there, with amount 0
    EXPECT_DOUBLE_EQ(payemp().earnslots[1].quantity, 2);
}

TEST_F(CostSplit, MoreThanTwentyCostCentresAreKeptAndReported)
{
    // The codes are padded with zeros (C01 to C22), so their text order is also their number order
    // and the two left out are certain to be C21 and C22.
    for (int i = 1; i <= 22; ++i) addSplit(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    f208mcostrates();
    f207addmcost();
    // The list has room for 20 centres. The rows beyond it are still valued in the table, at 1
    // hour x 10 = 10 each, and are named in mcleftout for the message.
    EXPECT_EQ(payemp().mccount, 20);
    EXPECT_EQ(payemp().mcleftout, (QStringList{QStringLiteral("C21"), QStringLiteral("C22")}));
    EXPECT_DOUBLE_EQ(ctx().m1days, 22);   // their time still counts
    EXPECT_DOUBLE_EQ(payemp().mctotaltime, 22);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select c10amt from qvmcost where c10cost = 'C22'")).toDouble(), 10);
    EXPECT_TRUE(dialogs->saw(tooManySplitCostsText(QStringLiteral("00001"), payemp().mcleftout)));
}

// Cost-centre codes are right-justified: a split row or a daily row of "  FARM" is read, valued and
// written back under its own code (its leading blanks kept), not lost as a row without time.
TEST_F(CostSplit, RightJustifiedCodesKeyTheirOwnRows)
{
    Context& c = ctx();
    c.m1cost = QStringLiteral("  FARM");
    // 10 hours x 10 = 100 for normal time, and 2 x 1.5 x 10 = 30 in the first overtime column.
    // Reading these back under the padded code shows that the update found its row.
    addSplit(QStringLiteral("  FARM"), 10, 2);
    f208mcostrates();
    f207addmcost();
    ASSERT_EQ(payemp().mccount, 1);
    EXPECT_EQ(payemp().mclist[1].cost, QStringLiteral("  FARM"));
    EXPECT_DOUBLE_EQ(c.m1days, 10);
    EXPECT_EQ(payemp().mcowncost, QStringLiteral("N")) << "the row is his own cost centre's";
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvmcost where c10cost = '  FARM'")).toInt(), 1) << "the row stays";
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select c10amt from qvmcost where c10cost = '  FARM'")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select c10amt1 from qvmcost where c10cost = '  FARM'")).toDouble(), 30);

    // The second half turns to the daily rows, which look up their centre in the context's cost
    // table. That table counts from 1, so the single entry sits at index 1.
    c.costcount = 1;
    c.costcodes[1] = QStringLiteral("  SHOP");
    c.costtasks[1] = QStringLiteral("Y");   // a task centre at 10.00 a unit
    c.costnosplits[1] = QStringLiteral("N");
    c.costrates[1] = 10;
    c.p7flag43 = QStringLiteral("D");
    // 1.5 units at the task rate of 10 give the 15 expected below, both in the employee's total
    // and in the row itself.
    insertRow(QStringLiteral("QVDAYMAN"), {{"D9COMP", QStringLiteral("ABC")}, {"D9NUMBER", QStringLiteral("00001")}, {"D9DAY", 2},
                                           {"D9COST", QStringLiteral("  SHOP")}, {"D9QTY", 1.5}, {"D9SPLIT", QStringLiteral("Y")}});
    a255anydcosts();
    EXPECT_DOUBLE_EQ(payemp().dcostamt, 15);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select d9amt from qvdayman where d9cost = '  SHOP'")).toDouble(), 15);
}

TEST_F(CostSplit, DailyRowsAtTaskOrOwnRate)
{
    Context& c = ctx();
    // Two kinds of centre: TASK pays its own 7.50 for each unit, and SHOP pays the employee's rate
    // for the day.
    c.costcount = 2;
    c.costcodes[1] = QStringLiteral("TASK");
    c.costtasks[1] = QStringLiteral("Y");
    c.costnosplits[1] = QStringLiteral("N");
    c.costrates[1] = 7.5;
    c.costcodes[2] = QStringLiteral("SHOP");
    c.costtasks[2] = QStringLiteral("N");
    c.costnosplits[2] = QStringLiteral("N");
    // The three possible rates differ (45 for the employee, 30 as the grade's minimum, 7.50 for
    // the task), so the amounts show which was used. With m1minwage "N" the employee's 45 is
    // expected.
    c.m1rate = 45;
    c.m1minwage = QStringLiteral("N");
    c.m1grade = QStringLiteral("G1");
    insertRow(QStringLiteral("QVGRADE"), {{"G1COMP", QStringLiteral("ABC")}, {"G1GRADE", QStringLiteral("G1")}, {"G1NEWMIN", 30.0}});
    c.q1flag42 = QStringLiteral("N");
    c.p7flag43 = QStringLiteral("D");
    auto day = [&](int d, const QString& cost, double qty, const QString& split) {
        insertRow(QStringLiteral("QVDAYMAN"), {{"D9COMP", QStringLiteral("ABC")}, {"D9NUMBER", QStringLiteral("00001")}, {"D9DAY", d},
                                               {"D9COST", cost}, {"D9QTY", qty}, {"D9SPLIT", split}});
    };
    day(1, QStringLiteral("TASK"), 4, QStringLiteral("Y"));    // 4 tasks at 7.50
    day(2, QStringLiteral("SHOP"), 1, QStringLiteral("Y"));    // a day at 45.00
    day(3, QStringLiteral("SHOP"), 0, QStringLiteral("Y"));    // quantity 0: deleted
    day(4, QStringLiteral("SHOP"), 1, QStringLiteral("N"));    // not split: deleted
    day(32, QStringLiteral("SHOP"), 1, QStringLiteral("Y"));   // no such day: deleted
    a255anydcosts();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvdayman")).toInt(), 2);
    // 4 x 7.50 + 1 x 45.00 = 75, from the two rows that remain; the quantity is likewise 4 + 1 =
    // 5.
    EXPECT_DOUBLE_EQ(payemp().dcostamt, 75);
    EXPECT_DOUBLE_EQ(payemp().dcostqty, 5);
    EXPECT_DOUBLE_EQ(payemp().daysworked, 2);   // one for the task day, the quantity for the other
    EXPECT_EQ(payemp().anydcost, QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select d9amt from qvdayman where d9day = 1")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select d9amt from qvdayman where d9day = 2")).toDouble(), 45);

    // A centre whose no-split switch is "F" is valued at the employee's rate even with a task rate.
    c.costnosplits[1] = QStringLiteral("F");
    // a253findcosts() takes the centre from rowcost, so the caller has to set that first; it
    // answers in taskrate and costrate.
    payemp().rowcost = QStringLiteral("TASK");
    a253findcosts();
    EXPECT_EQ(payemp().taskrate, QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(double(payemp().costrate), 45);
}

TEST_F(CostSplit, DailyTableGivesLinesDaysAndSalary)
{
    Context& c = ctx();
    c.m1rate = 40;
    // The task rate follows from the two budgets: 50 over 10 is 5.00 a unit. C1ALLOW names the
    // earnings code that receives the value.
    insertRow(QStringLiteral("QVCOST"), {{"C1COMP", QStringLiteral("ABC")}, {"C1COST", QStringLiteral("PICK")}, {"C1TASK", QStringLiteral("Y")},
                                         {"C1CBUDG", 10.0}, {"C1MBUDG", 50.0}, {"C1ALLOW", 62}});
    insertRow(QStringLiteral("QVCOST"), {{"C1COMP", QStringLiteral("ABC")}, {"C1COST", QStringLiteral("SHOP")}, {"C1TASK", QStringLiteral("N")}});
    addEarn(1, 61, 99);   // an old costing line, made again
    addEarn(2, 30, 15);
    auto day = [&](const QString& cost, int d, double qty) {
        insertRow(QStringLiteral("QVDAILY"), {{"D2COMP", QStringLiteral("ABC")}, {"D2NUMBER", QStringLiteral("00001")}, {"D2COST", cost},
                                              {"D2DAY", d}, {"D2QTY", qty}});
    };
    day(QStringLiteral("PICK"), 1, 20);   // 20 x 5.00 into column 2 (code 62)
    day(QStringLiteral("SHOP"), 2, 1);
    commit();
    a270dailycost();
    const auto rows = lines(QStringLiteral("QVEARN"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], lineOf(1, 62, 100));
    EXPECT_EQ(rows[1], lineOf(2, 30, 15));
    // One day for the task row, whatever its quantity of 20, and the quantity of 1 for the SHOP
    // row.
    EXPECT_DOUBLE_EQ(c.m1days, 2);
    EXPECT_DOUBLE_EQ(c.m1salary, 0);   // task rates pay through the column lines; column 0 is empty
    EXPECT_EQ(c.m1cost, QStringLiteral("ADMIN"));
}

TEST_F(CostSplit, CompanyWithoutRowsAsksAboutTheSwitch)
{
    // Three calls share one state, so their order counts: a refusal first, then a consent that
    // turns the switch off, then a company that has a row.
    Context& c = ctx();
    insertRow(QStringLiteral("QVPARAM"), {{"P7COMP", QStringLiteral("ABC")}, {"P7FLAG43", QStringLiteral("Y")}});
    c.p7flag43 = QStringLiteral("Y");
    // Refusing stops the run and leaves split costs marked as not in order.
    dialogs->answer(Answer::No);
    a211checkmcost();
    EXPECT_EQ(paygen().stoprun, QStringLiteral("Y"));
    EXPECT_EQ(payrun().splitcostsok, QStringLiteral("N"));
    EXPECT_TRUE(dialogs->saw(kNoSplitCosts));

    // Consent lets the run go on and sets the switch to "N" in the context and in QVPARAM alike,
    // so the stored value agrees with the one in memory.
    dialogs->answer(Answer::Yes);
    a211checkmcost();
    EXPECT_EQ(paygen().stoprun, QStringLiteral("N"));
    EXPECT_EQ(c.p7flag43, QStringLiteral("N"));
    EXPECT_EQ(scalar(QStringLiteral("select p7flag43 from qvparam where p7comp = 'ABC'")).toString(), QStringLiteral("N"));

    addSplit(QStringLiteral("FARM"), 1);
    // The messages of the first two calls must go, or the check for no message at all would fail.
    dialogs->clear();
    a211checkmcost();
    EXPECT_EQ(payrun().splitcostsok, QStringLiteral("Y"));
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(CostSplit, CostListEndsWithTheEndMarker)
{
    // FARM is inserted before ADMIN to show that the list is in code order, and the XYZ row shows
    // that other companies are left out.
    insertRow(QStringLiteral("QVCOST"), {{"C1COMP", QStringLiteral("ABC")}, {"C1COST", QStringLiteral("FARM")}, {"C1DEPT", QStringLiteral("D1")}});
    insertRow(QStringLiteral("QVCOST"), {{"C1COMP", QStringLiteral("ABC")}, {"C1COST", QStringLiteral("ADMIN")}});
    insertRow(QStringLiteral("QVCOST"), {{"C1COMP", QStringLiteral("XYZ")}, {"C1COST", QStringLiteral("OTHER")}});
    a248numcosts();
    EXPECT_EQ(payrun().costlist, (QStringList{QStringLiteral("ADMIN"), QStringLiteral("FARM"), kCostListEnd}));
    // The departments run parallel to the list, both counted from 0 here: FARM is at index 1 in
    // each.
    EXPECT_EQ(payrun().costlistdepts[1], QStringLiteral("D1"));
    payemp().rowcost = QStringLiteral("FARM");
    a249findcost();
    // foundslot counts from 1, unlike the list itself, so that 0 can mean not found.
    EXPECT_EQ(payemp().foundslot, 2);
    payemp().rowcost = QStringLiteral("NONE");
    a249findcost();
    EXPECT_EQ(payemp().foundslot, 0);
}

} // namespace
