// Split costs through the pay: an employee's time of the period captured in two cost centres by the
// multiple cost centre saves, then the whole pay run with the program's own steps. With split costing
// on, the run takes his days worked from the rows' normal time, his salary as those days at his rate,
// and posts the rows' overtime as earnings lines of codes 1 and 2 (hours at the multiplier, in days'
// pay over the hours of a day); with it off, the master's days and salary stand and no line is added.
#include "support/payruncompany.h"

#include "codes/allowcodes.h"
#include "common/text.h"
#include "input/multcost.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class MultCostPayRun : public qvtest::PayRunCompany<> {
protected:
    const QString kEmp = QStringLiteral("00001");

    PayGenOutcome run()
    {
        const PayGenOutcome out = startRun();
        dm().ibquorin.commit();
        return out;
    }
    void costing(const char* flag)
    {
        exec(QStringLiteral("update qvparam set p7flag43 = ? where p7comp = 'ABC'"), {QString::fromLatin1(flag)});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    // The employee's earnings lines of `code` on his payslip: "quantity@amount" each, in cents.
    QStringList lines(int code)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvpayallow where p3comp = 'ABC' and p3number = ?"), {kEmp});
        QStringList out;
        if (!q.next()) return out;
        for (int n = 1; n <= 20; ++n)
            if (q.value(QStringLiteral("P3ALL%1").arg(n)).toInt() == code)
                out << QStringLiteral("%1@%2").arg(cents(q.value(QStringLiteral("P3QTY%1").arg(n)).toDouble()))
                           .arg(cents(q.value(QStringLiteral("P3AMT%1").arg(n)).toDouble()));
        return out;
    }
    QString rowValues()
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c10cost, c10amt, c10amt1, c10amt2 from qvmcost where c10comp = 'ABC' and c10number = ? "
                                                        "order by c10cost"),
                                         {kEmp});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1:%2/%3/%4").arg(q.value(0).toString().left(6)).arg(cents(q.value(1).toDouble()))
                       .arg(cents(q.value(2).toDouble())).arg(cents(q.value(3).toDouble()));
        return out.join(QLatin1Char(';'));
    }
    void saveRow(const QString& costCentre, double days, double ot1, double ot2)
    {
        MultRow row;
        row.cost = costCentre;
        row.qty[0] = days;
        row.qty[1] = ot1;
        row.qty[2] = ot2;
        f48storeallows();   // the allowance codes the columns read, as the screen loads them
        const MultEmployee e = multEmployee(kEmp, days);
        double rate = e.rate, salary = e.salary;
        multWorkingPay(ctx().c2sw == QLatin1String("S"), days, rate, salary);
        row.amt = multValues(row.qty, multColumns(), rate, e.overtimeBase);
        std::vector<MultRow> all = multRows(kEmp);
        all.push_back(row);
        ASSERT_EQ(saveMultRow(kEmp, row, multTotals(all)), QString()) << dialogs->texts().join('\n').toStdString();
    }
};

TEST_F(MultCostPayRun, SplitCostingTakesDaysSalaryAndOvertimeFromTheRows)
{
    takeOnCompany();
    if (HasFatalFailure()) return;
    createEmployee(kEmp, ppt);
    // 4,400.00 a month over 22 days: 200.00 a day.
    setSalary(kEmp, 4400, 0, QStringLiteral("m1pmethod = 'C', m1days = 22, m1minwage = 'N', m1inhouse = 'N'"));
    exec(QStringLiteral("update qvcompany set c2timehd = 'D', c2otimehd = 'H', c2hpday = 8, c2sw = 'W' where c2comp = 'ABC'"));
    exec(QStringLiteral("update qvallow set a1type = 'O', a1bigrate = 1.5 where a1comp = 'ABC' and a1allow = 1"));
    exec(QStringLiteral("update qvallow set a1type = 'O', a1bigrate = 2 where a1comp = 'ABC' and a1allow = 2"));
    exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1nosplit) values ('ABC', '  SHOP', 'Shop', 'N')"));
    dm().ibquorin.commit();
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvallow where a1comp = 'ABC' and a1allow in (1, 2)")), 2.0);

    // Off: the rows wait; the master's figures are paid.
    costing("N");
    if (HasFatalFailure()) return;
    ctx().accesslevel = QStringLiteral("Y");
    saveRow(cost, 12, 4, 0);
    saveRow(QStringLiteral("  SHOP"), 8, 0, 2);
    if (HasFatalFailure()) return;
    const QString entered = rowValues();
    EXPECT_EQ(entered, QStringLiteral("     1:240000/15000/0;  SHOP:160000/0/10000"));
    EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(cents(money("QVMASTER", "M1", kEmp, "M1DAYS")), 2200);
    EXPECT_EQ(cents(money("QVMASTER", "M1", kEmp, "M1SALARY")), 440000);
    EXPECT_EQ(lines(1), QStringList());
    EXPECT_EQ(lines(2), QStringList());

    // On: 12 + 8 = 20 days at 200.00 = 4,000.00; 4 hours at 1.5 x 200.00 / 8 = 150.00 and 2 hours
    // at 2 x 200.00 / 8 = 100.00.
    costing("Y");
    if (HasFatalFailure()) return;
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(cents(money("QVMASTER", "M1", kEmp, "M1DAYS")), 2000);
    EXPECT_EQ(cents(money("QVMASTER", "M1", kEmp, "M1SALARY")), 400000);
    EXPECT_EQ(lines(1), QStringList{QStringLiteral("400@15000")});
    EXPECT_EQ(lines(2), QStringList{QStringLiteral("200@10000")});
    // The run values the rows as the entry did.
    EXPECT_EQ(rowValues(), entered);
}

// The recreate over a company made by the take-on run: each current employee's row is keyed by his
// cost centre as the employee routine stored it ("     1", its leading blanks part of the key), the
// take-on's cost centre (its split switch empty, read as "N") is found, and the rows read back and
// saved again keep that key.
TEST_F(MultCostPayRun, RecreateKeysEachRowByTheStoredCostCentre)
{
    takeOnCompany();
    if (HasFatalFailure()) return;
    // The key without the column's padding: "     1", six characters right-justified.
    const QString key = withoutTrailingSpace(cost);
    ASSERT_EQ(key.size(), 6);
    ASSERT_TRUE(key.startsWith(QLatin1Char(' '))) << key.toStdString();
    const QString split = scalar(QStringLiteral("select c1nosplit from qvcost where c1comp = 'ABC' and c1cost = ?"), {cost}).toString().trimmed();
    ASSERT_TRUE(split.isEmpty() || split == QLatin1String("N")) << split.toStdString();
    createEmployee(kEmp, ppt);
    setSalary(kEmp, 4400, 0, QStringLiteral("m1pmethod = 'C'"));
    dm().ibquorin.commit();
    ctx().accesslevel = QStringLiteral("Y");
    dialogs->clear();
    const MultRecreate done = recreateMultCost(nullptr);
    ASSERT_TRUE(done.ran) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(done.rows, 1) << dialogs->texts().join('\n').toStdString();
    EXPECT_TRUE(done.invalid.isEmpty()) << done.invalid.join('|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select c10cost from qvmcost where c10comp = 'ABC' and c10number = ?"), {kEmp}).toString().left(6), key);
    // The rows read back keep the key, so a save of the row replaces it rather than adding one.
    const std::vector<MultRow> rows = multRows(kEmp);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().cost, key);
    EXPECT_EQ(multEmployee(kEmp, -1).cost, key);
    f48storeallows();
    MultRow again = rows.front();
    again.qty[0] = 10;
    ASSERT_EQ(saveMultRow(kEmp, again, multTotals({again})), QString()) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvmcost where c10comp = 'ABC' and c10number = ?"), {kEmp}), 1.0);
    EXPECT_EQ(cents(num(QStringLiteral("select c10hours from qvmcost where c10comp = 'ABC' and c10number = ?"), {kEmp})), 1000);
}

} // namespace
