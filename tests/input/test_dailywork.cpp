// Daily work by cost centre on a real company database (company ABC beside company XYZ): the day
// register, the guide values of task and time cost centres, and the save of a quantity.
#include "importtest.h"

#include "input/dailywork.h"

#include <gtest/gtest.h>

using namespace importtest;
using qv::ctx;

namespace {

// Fixture for the daily work functions, again with XYZ as the control that must not change. Each
// company starts with three cost centres, one stored row for employee 1 and the pay flags at Y, so
// that a save which clears the flags can be seen.
class DailyWorkTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        ctx().p7flag89 = QStringLiteral("N");
        // Cost centres keyed in their stored, right-justified form, as the code screen keeps them.
        for (const char* comp : {"ABC", "XYZ"}) {
            // 50 for 4 is 12.5 a unit, the same figure as in C1YBUDG.
            exec("insert into QVCOST (C1COMP, C1COST, C1DESC, C1TASK, C1CBUDG, C1MBUDG, C1YBUDG) values (?, '  PICK', 'Picking', 'Y', 4, 50, 12.5)", {comp});
            exec("insert into QVCOST (C1COMP, C1COST, C1DESC, C1TASK, C1CBUDG, C1MBUDG, C1YBUDG) values (?, ' NOQTY', 'No task qty', 'Y', 0, 50, 0)", {comp});
            exec("insert into QVCOST (C1COMP, C1COST, C1DESC, C1TASK) values (?, '  FARM', 'Farm', 'N')", {comp});
            // Carries an amount and a split mark, so that a later save of the quantity can be seen
            // to leave both alone.
            exec("insert into QVDAYMAN (D9COMP, D9NUMBER, D9DAY, D9COST, D9QTY, D9AMT, D9SPLIT) values (?, '    1', 5, '  FARM', 1, 40, 'N')", {comp});
        }
        exec("update QVPARAM set P7FLAG111 = 'Y'");
        commit();
    }
    // Cells are trimmed, so the padded codes appear bare, and a NULL becomes an empty cell.
    QString rowsOf(const char* comp = "ABC")
    {
        commit();
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select D9NUMBER, D9DAY, D9COST, D9QTY, D9AMT, D9SPLIT from QVDAYMAN where D9COMP = ? "
                                                            "order by D9NUMBER, D9DAY, D9COST"),
                                             {QString::fromLatin1(comp)});
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 6; ++i) cells << q.value(i).toString().trimmed();
            out << cells.join('|');
        }
        return out.join(';');
    }
    // P7FLAG87 comes first, then P7FLAG111. SetUp writes just the second, but the tests rely on
    // both starting at Y.
    QString flags(const char* comp = "ABC") { return text("select P7FLAG87 || P7FLAG111 from QVPARAM where P7COMP = ?", {comp}); }
};

TEST_F(DailyWorkTest, GuideValuesOfTaskAndTimeCostCentres)
{
    struct Case {
        const char* cost;
        double qty, rate, guide, shownRate;
    } cases[] = {
        {"PICK", 3, 40, 37.5, 12.5},     // 50.00 for 4
        {"PICK", 2.5, 40, 31.25, 12.5},
        {"NOQTY", 3, 40, 0, 0},          // a task without a task quantity
        {"FARM", 2.5, 40, 100, 40},      // the employee's rate
        {"FARM", 0.125, 0.1, 0.01, 0.1}, // 0.0125: cents, the half going down
    };
    for (const Case& k : cases) {
        // The codes are passed bare although they are stored with leading spaces, so the lookup
        // has to find them in this form too.
        const qv::DailyCostCentre c = qv::dailyCostCentre(QString::fromLatin1(k.cost));
        ASSERT_TRUE(c.found) << k.cost;
        EXPECT_DOUBLE_EQ(qv::dailyGuideValue(k.qty, c, k.rate), k.guide) << k.cost << " " << k.qty;
        EXPECT_DOUBLE_EQ(qv::dailyShownRate(c, k.rate), k.shownRate) << k.cost;
    }
    // 2.5 at 100.00 for 4.
    qv::DailyCostCentre t;
    // Filled by hand, without a lookup. The employee's rate is passed as 0, so the 62.5 can come
    // from nothing but 100 / 4 x 2.5.
    t.task = QStringLiteral("Y");
    t.taskQty = 4;
    t.taskAmt = 100;
    EXPECT_DOUBLE_EQ(qv::dailyGuideValue(2.5, t, 0), 62.5);
    EXPECT_EQ(qv::dailyQtyCaption(t, QStringLiteral("D")), QStringLiteral("Quantity"));
    // The same centre turned into a time centre: the caption now follows the letter passed in, D
    // for days and H for an hourly rate.
    t.task = QStringLiteral("N");
    EXPECT_EQ(qv::dailyQtyCaption(t, QStringLiteral("D")), QStringLiteral("Days"));
    EXPECT_EQ(qv::dailyRateCaption(t, QStringLiteral("H")), QStringLiteral("Hourly Rate"));
    EXPECT_FALSE(qv::dailyCostCentre(QStringLiteral("GONE")).found);
}

TEST_F(DailyWorkTest, TheDayIsAWholeNumberFromOneToThirty)
{
    // Has to come before setDailyDay below, as it checks the value that holds until a day is set.
    EXPECT_EQ(qv::dailyDay(), 1) << "never set";
    struct Case {
        const char* typed;
        int day;
        bool told;
    } cases[] = {{"30", 30, false}, {"1", 1, false}, {"31", 0, false}, {"0", 0, false}, {"2.5", 0, true}, {"x", 0, true}};
    for (const Case& k : cases) {
        // Clears the messages of the case before, which would otherwise count for this one.
        dialogs->clear();
        EXPECT_EQ(qv::readDailyDay(QString::fromLatin1(k.typed)), k.day) << k.typed;
        EXPECT_EQ(dialogs->saw(qv::kDailyDayWhole), k.told) << k.typed;
    }
    qv::setDailyDay(12);
    EXPECT_EQ(qv::dailyDay(), 12);
}

TEST_F(DailyWorkTest, ASaveUpdatesTheQuantityKeepsTheValueAndMarksThePay)
{
    const QString theirs = rowsOf("XYZ");
    // An empty answer means saved. This row exists already: its quantity goes from 1 to 2.004,
    // read back as 2, while the 40 and the N stay.
    EXPECT_EQ(qv::saveDailyQty(QStringLiteral("    1"), 5, QStringLiteral("  FARM"), 2.004), QString());
    EXPECT_EQ(qv::saveDailyQty(QStringLiteral("    1"), 6, QStringLiteral("  PICK"), 3), QString());
    EXPECT_EQ(qv::saveDailyQty(QStringLiteral("    2"), 6, QStringLiteral("  PICK"), 0), QString()) << "a zero is stored";
    EXPECT_EQ(rowsOf(), QStringLiteral("1|5|FARM|2|40|N;1|6|PICK|3|0|;2|6|PICK|0|0|"));
    // Both flags drop to N for ABC, and the copy in the context must follow the stored one.
    EXPECT_EQ(flags(), QStringLiteral("NN"));
    EXPECT_EQ(ctx().p7flag111, QStringLiteral("N"));
    EXPECT_EQ(flags("XYZ"), QStringLiteral("YY"));
    EXPECT_EQ(rowsOf("XYZ"), theirs);
}

TEST_F(DailyWorkTest, AFailedSaveKeepsTheFlags)
{
    exec("create exception dayman_refused 'row refused'");
    exec("create trigger dayman_refuse for QVDAYMAN before insert as begin exception dayman_refused; end");
    commit();
    const QString before = rowsOf();
    // Day 7 has no row yet, so the save must insert and meets the trigger, which fires on inserts
    // and not on updates. The failure comes back as "-" and the reason goes to the dialog.
    EXPECT_EQ(qv::saveDailyQty(QStringLiteral("    1"), 7, QStringLiteral("  FARM"), 1), QStringLiteral("-"));
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Cost Centre - FARM Day = 7 Invalid Update for Employee Number     1")));
    EXPECT_EQ(rowsOf(), before);
    // The flags must not drop to N when no quantity was stored.
    EXPECT_EQ(flags(), QStringLiteral("YY"));
}

} // namespace
