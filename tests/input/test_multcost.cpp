// Multiple cost centre entry on a real company database (company ABC beside company XYZ with the
// same employees and cost centres): the columns, the valuation between hours and days, the save,
// the row delete, the emptying and the recreate, each one run that marks the pay for generation.
#include "importtest.h"

#include "codes/allowcodes.h"
#include "input/multcost.h"

#include <gtest/gtest.h>

using namespace importtest;
using qv::ctx;

namespace {

// Follows the split of an employee's time over cost centres from typed quantities to stored
// QVMCOST rows. The allowance codes give the columns their multipliers, the unit settings and the
// employee give a rate and an overtime base, and multValues combines them with the quantities.
// Saving, deleting, emptying and recreating are then judged by the rows and by the flag P7FLAG87,
// which a successful change turns from Y to N. Both companies hold the same starting rows, so a
// change that strays outside ABC shows in XYZ. resetFlag must run before a further change if its
// own effect on the flag is to be seen.
class MultCostTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        qv::Context& c = ctx();
        c.accesslevel = QStringLiteral("Y");
        c.p7flag89 = QStringLiteral("N");
        c.c2sw = QStringLiteral("W");
        c.c2normaltime = 22;
        for (const char* comp : {"ABC", "XYZ"}) {
            allow(comp, 1, "O", 1.5);
            allow(comp, 2, "O", 2);
            // Codes 63 to 67 stand behind columns 3 to 7. Only 64 has type O, so column 4 is the
            // one expected to show.
            for (int code = 63; code <= 67; ++code) allow(comp, code, code == 64 ? "O" : "T", 3);
            exec("insert into QVCOST (C1COMP, C1COST, C1DESC, C1NOSPLIT) values (?, 'FARM', 'Farm', 'N')", {comp});
            exec("insert into QVCOST (C1COMP, C1COST, C1DESC, C1NOSPLIT) values (?, 'SHOP', 'Shop', 'N')", {comp});
            exec("insert into QVCOST (C1COMP, C1COST, C1DESC, C1NOSPLIT) values (?, 'HQ', 'Office', 'Y')", {comp});
            exec("insert into QVMCOST (C10COMP, C10NUMBER, C10COST, C10HOURS) values (?, '    1', 'SHOP', 5)", {comp});
        }
        // Salary and rate agree: 1760 over 22 days is 80.
        exec("update QVMASTER set M1CURRENT = 'Y', M1COST = 'FARM', M1RATE = 80, M1INHOUSE = 'N', M1SALARY = 1760, M1DAYS = 22");
        exec("update QVMASTER set M1COST = 'HQ' where M1NUMBER = '    2'");
        // GONE has no QVCOST row, unlike HQ, which exists but is marked as not to be split. The
        // recreate test needs both cases.
        exec("update QVMASTER set M1COST = 'GONE' where M1NUMBER = '    3'");
        commit();
        qv::f48storeallows();
    }
    QString flag87(const char* comp = "ABC") { return text("select P7FLAG87 from QVPARAM where P7COMP = ?", {comp}); }
    // Gives the company's rows as one string, cells parted by | and rows by ;, as in
    // 1|SHOP|5|0|0|0|0|0. Numbers are sorted as stored, with their leading spaces, and trimmed
    // only for display, which is why 123 comes before 00045.
    QString rowsOf(const char* comp = "ABC")
    {
        commit();
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select C10NUMBER, C10COST, C10HOURS, C10OTIME1, C10OTIME2, C10OTIME4, C10AMT, "
                                                            "C10AMT1 from QVMCOST where C10COMP = ? order by C10NUMBER, C10COST"),
                                             {QString::fromLatin1(comp)});
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 8; ++i) cells << q.value(i).toString().trimmed();
            out << cells.join('|');
        }
        return out.join(';');
    }
    // Sets the flag for both companies, and the two context copies with it, so that the stored
    // value and the one in memory agree before the next change.
    void resetFlag()
    {
        exec("update QVPARAM set P7FLAG87 = 'Y'");
        commit();
        ctx().p7flag87 = ctx().salgenread = QStringLiteral("Y");
    }
};

TEST_F(MultCostTest, ColumnsThreeToSevenTakeOnlyOvertimeCodes)
{
    const qv::MultColumns cols = qv::multColumns();
    EXPECT_DOUBLE_EQ(cols.mult[1], 1.5);
    EXPECT_DOUBLE_EQ(cols.mult[2], 2);
    EXPECT_EQ(cols.caption[1], QStringLiteral("Time and Half    1.5 "));
    for (int k = 3; k <= 7; ++k) {
        EXPECT_EQ(cols.visible[size_t(k)], k == 4) << k;
        EXPECT_DOUBLE_EQ(cols.mult[size_t(k)], k == 4 ? 3 : 0) << k;
    }
    // The description Code 64 is followed directly by its multiplier 3, with no gap.
    EXPECT_EQ(cols.caption[4], QStringLiteral("Code 643"));
    // A hidden column values to nothing whatever is typed in it.
    qv::MultFigures qty{};
    qty[3] = 10;
    qty[5] = 10;
    const qv::MultFigures v = qv::multValues(qty, cols, 80, 10);
    EXPECT_DOUBLE_EQ(v[3], 0);
    EXPECT_DOUBLE_EQ(v[5], 0);
}

// Normal time and overtime in their units, 8 hours a day; the employee's rate 80 a unit of normal
// time, overtime column 1 at 1.5.
TEST_F(MultCostTest, OvertimeIsValuedInItsOwnUnit)
{
    struct Case {
        const char *time, *overtime;
        double hpday, normalQty, days, ot1;
    } cases[] = {
        {"D", "H", 8, 16, 2, 60},          // 4 x 1.5 x 80 / 8
        {"H", "D", 8, 16, 128, 3840},      // 4 x 1.5 x 80 x 8
        {"D", "D", 8, 16, 16, 480},        // same units: no conversion
        {"D", "H", 0, 16, 16, 480},        // no hours a day: no conversion
    };
    const qv::MultColumns cols = qv::multColumns();
    for (const Case& k : cases) {
        // multUnits() and multEmployee() are not passed these settings, yet their results follow
        // them, so the context must be filled before either is called.
        ctx().c2timehd = QString::fromLatin1(k.time);
        ctx().c2otimehd = QString::fromLatin1(k.overtime);
        ctx().c2hpday = k.hpday;
        const double days = qv::multDays(k.normalQty, qv::multUnits());
        EXPECT_DOUBLE_EQ(days, k.days) << k.time << k.overtime << k.hpday;
        const qv::MultEmployee e = qv::multEmployee(QStringLiteral("    1"), days);
        ASSERT_TRUE(e.found);
        qv::MultFigures qty{};
        qty[0] = k.normalQty;
        qty[1] = 4;
        const qv::MultFigures v = qv::multValues(qty, cols, e.rate, e.overtimeBase);
        // The overtime base is 80 / 8 = 10 in the first case, 80 x 8 = 640 in the second and a
        // plain 80 in the last two; each is multiplied by 4 x 1.5.
        EXPECT_DOUBLE_EQ(v[1], k.ot1) << k.time << k.overtime << k.hpday;
        // Normal time uses the rate without conversion, so it is 16 x 80 = 1280 in each case.
        EXPECT_DOUBLE_EQ(v[0], k.normalQty * 80);
    }
}

TEST_F(MultCostTest, AHalfCentGoesDownAndTheNormalValueStaysUnrounded)
{
    qv::MultColumns cols;
    cols.mult[1] = 1;
    qv::MultFigures qty{};
    qty[0] = 1.001;
    qty[1] = 1;
    // 1 x 1 x 0.125 lies exactly between 0.12 and 0.13, and binary holds 0.125 exactly, so this is
    // a true tie.
    const qv::MultFigures v = qv::multValues(qty, cols, 10, 0.125);
    EXPECT_DOUBLE_EQ(v[1], 0.12);
    EXPECT_DOUBLE_EQ(v[0], 10.01);
    double rate = 80, salary = 0;
    // Rate and salary are passed by reference and one is worked out from the other: with false the
    // salary becomes 2.5 x 80 = 200, with true the rate becomes 1760 / 22 = 80.
    qv::multWorkingPay(false, 2.5, rate, salary);
    EXPECT_DOUBLE_EQ(salary, 200);
    rate = 0;
    salary = 1760;
    qv::multWorkingPay(true, 22, rate, salary);
    EXPECT_DOUBLE_EQ(rate, 80);
}

TEST_F(MultCostTest, SavingACostCentreAgainReplacesItsRowInCents)
{
    const QString theirs = rowsOf("XYZ");
    qv::MultRow row;
    row.cost = QStringLiteral("FARM");
    row.qty[0] = 10.004;
    row.qty[1] = 2;
    row.amt[0] = 800.329;
    row.amt[1] = 240;
    EXPECT_EQ(qv::saveMultRow(QStringLiteral("    1"), row, qv::multTotals(qv::multRows(QStringLiteral("    1")))), QString());
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("N"));
    row.qty[0] = 3;
    row.amt[0] = 240;
    EXPECT_EQ(qv::saveMultRow(QStringLiteral("    1"), row, {}), QString());
    // The second save overwrites the hours, leaving 3 and not 13, and the SHOP row of the same
    // employee is untouched.
    EXPECT_EQ(rowsOf(), QStringLiteral("1|FARM|3|2|0|0|240|240;1|SHOP|5|0|0|0|0|0"));
    const qv::MultFigures t = qv::multTotals(qv::multRows(QStringLiteral("    1")));
    EXPECT_DOUBLE_EQ(t[0], 8) << "the new quantities count once";
    EXPECT_DOUBLE_EQ(t[1], 2);
    // The first save's cents.
    resetFlag();
    // The second save has replaced the first one's figures, so they are saved again to see them
    // rounded: 10.004 becomes 10 and 800.329 becomes 800.33.
    row.qty[0] = 10.004;
    row.amt[0] = 800.329;
    qv::saveMultRow(QStringLiteral("    1"), row, {});
    EXPECT_EQ(rowsOf().section(';', 0, 0), QStringLiteral("1|FARM|10|2|0|0|800.33|240"));
    EXPECT_EQ(rowsOf("XYZ"), theirs);
}

TEST_F(MultCostTest, ASaveWithoutCostCentreOrEmployeeStoresNothing)
{
    const QString before = rowsOf();
    qv::MultRow row;
    row.qty[0] = 4;
    EXPECT_EQ(qv::saveMultRow(QStringLiteral("    1"), row, {}), QStringLiteral("edtcost"));
    EXPECT_EQ(dialogs->last(), qv::kMultNoCost);
    row.cost = QStringLiteral("FARM");
    EXPECT_EQ(qv::saveMultRow(QString(), row, {}), QStringLiteral("edtempno"));
    EXPECT_EQ(dialogs->last(), qv::kMultNoEmployee);
    // The row is complete by now, so the totals below zero are what refuse it. The answer is a
    // dash, neither the empty string of success nor a field name.
    qv::MultFigures below;
    below.fill(-1);
    EXPECT_EQ(qv::saveMultRow(QStringLiteral("    1"), row, below), QStringLiteral("-"));
    EXPECT_EQ(rowsOf(), before);
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
}

TEST_F(MultCostTest, DeleteAndEmptyingMarkThePayAndKeepOtherCompanies)
{
    const QString theirs = rowsOf("XYZ");
    // A second row for the same employee shows that the delete goes by cost centre and not by
    // employee alone.
    exec("insert into QVMCOST (C10COMP, C10NUMBER, C10COST, C10HOURS) values ('ABC', '    1', 'FARM', 2)");
    commit();
    EXPECT_TRUE(qv::deleteMultRow(QStringLiteral("    1"), QStringLiteral("SHOP")));
    EXPECT_EQ(rowsOf(), QStringLiteral("1|FARM|2|0|0|0|0|0"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    resetFlag();
    EXPECT_TRUE(qv::emptyMultCost());
    EXPECT_EQ(rowsOf(), QString());
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    // resetFlag had put both companies at Y, so this proves that emptying marks only ABC.
    EXPECT_EQ(flag87("XYZ"), QStringLiteral("Y"));
    EXPECT_EQ(rowsOf("XYZ"), theirs);
}

TEST_F(MultCostTest, RecreateSkipsUnsplittableAndUnknownCostCentres)
{
    const QString theirs = rowsOf("XYZ");
    // The two lines of code 1 add up to 3 + 1.5 = 4.5 in overtime column 1, and the 2 of code 64
    // goes to column 4. The 7 entered for XYZ must not turn up in ABC.
    exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', '    1', 1, 1, 3, 0)");
    exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', '    1', 2, 1, 1.5, 0)");
    exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', '    1', 3, 64, 2, 0)");
    exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('XYZ', '    1', 1, 2, 7, 0)");
    commit();
    const qv::MultRecreate r = qv::recreateMultCost();
    EXPECT_TRUE(r.ran);
    // Only the unknown cost centre is reported; HQ is passed over without being listed.
    EXPECT_EQ(r.invalid, QStringList{QStringLiteral("GONE")});
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Invalid Cost Centre GONE")));
    // 2 (HQ not splittable) and 3 (GONE) get no row; the others their own cost centre.
    EXPECT_EQ(rowsOf(), QStringLiteral("1|FARM|22|4.5|0|2|0|0;123|FARM|22|0|0|0|0|0;00045|FARM|22|0|0|0|0|0"));
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    EXPECT_EQ(rowsOf("XYZ"), theirs);
}

TEST_F(MultCostTest, ARecreateThatFailsPartWayChangesNothing)
{
    exec("create exception mcost_refused 'row refused'");
    // The trigger refuses employee 123 alone and lets other employees' rows in, so the failure can
    // come after some work has been done. Firebird puts it into force at the commit below.
    exec("create trigger mcost_refuse for QVMCOST before insert as begin if (new.C10NUMBER = '  123') then exception mcost_refused; end");
    commit();
    const QString before = rowsOf();
    const qv::MultRecreate r = qv::recreateMultCost();
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.rows, 0);
    EXPECT_FALSE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty());
    EXPECT_EQ(rowsOf(), before) << "the old rows stay and none of the new ones is kept";
    // The flag must stay at Y in the table and in the context alike, since the pay still matches
    // the rows that were kept.
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("Y"));
}

} // namespace
