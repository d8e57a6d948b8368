// Pay-state flags and the pay-update count on a real company database.
#include "common/companytest.h"
#include "common/paystate.h"

namespace {

using namespace qv;
using qvtest::CompanyTest;

// Runs the pay-state routines against a real company database and checks both the shared context
// and the stored rows. SetUp seeds one qvparam row and one qvcompany row for ABC and commits them,
// so that a rollback inside a test undoes only what that test did. The flag tests follow one path:
// a69rdsalgen reads the flags into ctx(), the test changes the context or the row, a70salgen or
// a71wrupdateflag posts the difference, and stored() reads the column back. The later tests fill
// the pay-update log through addUpdate and check the figures the counting routines leave in the
// context.
class PayState : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        exec(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('ABC', 'Y', 'N')"));
        exec(QStringLiteral("insert into qvcompany (c2comp, c2update) values ('ABC', 'Y')"));
        dm().ibquorin.commit();
    }
    // The column name is pasted into the SQL text, so pass literals only. Trimming keeps blank
    // padding out of the comparisons, and a null column comes back as an empty string.
    QString stored(const char* column)
    {
        return scalar(QStringLiteral("select ") + QLatin1String(column) + QStringLiteral(" from qvparam where p7comp = 'ABC'"))
            .toString()
            .trimmed();
    }
};

TEST_F(PayState, AScreenThatChangesNothingWritesNothing)
{
    a69rdsalgen();
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("Y"));
    EXPECT_EQ(ctx().p7flag88, QStringLiteral("N"));
    // Neither flag was read as Q, so if a70salgen or a71wrupdateflag wrote the context's Y, the
    // marker would be gone.
    exec(QStringLiteral("update qvparam set p7flag87 = 'Q' where p7comp = 'ABC'"));   // a marker
    a70salgen();
    // The row holds Q and the context Y, yet no change is found: the comparison is with the value
    // read earlier, not with the row as it is now.
    EXPECT_EQ(ctx().foundflag, QStringLiteral("N"));
    a71wrupdateflag();
    EXPECT_EQ(stored("p7flag87"), QStringLiteral("Q"));
}

TEST_F(PayState, AChangedFlagIsPostedButCommittedOnlyWithSeveralStations)
{
    a69rdsalgen();
    ctx().p7flag87 = QStringLiteral("N");
    ctx().p7flag89 = QStringLiteral("N");
    a70salgen();
    EXPECT_EQ(ctx().foundflag, QStringLiteral("Y"));
    EXPECT_EQ(ctx().salgenread, QStringLiteral("N"));
    EXPECT_EQ(stored("p7flag87"), QStringLiteral("N"));
    dm().closeAll();
    dm().ibquorin.rollback();   // one station: the change waited for the caller's commit
    EXPECT_EQ(stored("p7flag87"), QStringLiteral("Y"));

    // The rollback put Y back in the row, so the flag is read again to make N a change once more.
    a69rdsalgen();
    ctx().p7flag87 = QStringLiteral("N");
    ctx().p7flag89 = QStringLiteral("Y");
    a70salgen();
    // With p7flag89 at Y the post has already been committed, so this rollback has nothing left to
    // undo.
    dm().ibquorin.rollback();
    EXPECT_EQ(stored("p7flag87"), QStringLiteral("N"));
}

TEST_F(PayState, UpdateFlagWritesOnlyTheFlagsThatChanged)
{
    a69rdsalgen();
    // Only p7flag88 changes in the context; the Q planted in p7flag87 survives only if that column
    // is left out of the update.
    exec(QStringLiteral("update qvparam set p7flag87 = 'Q' where p7comp = 'ABC'"));
    ctx().p7flag88 = QStringLiteral("Y");
    a71wrupdateflag();
    EXPECT_EQ(stored("p7flag88"), QStringLiteral("Y"));
    EXPECT_EQ(stored("p7flag87"), QStringLiteral("Q"));
    EXPECT_EQ(ctx().updateread, QStringLiteral("Y"));
}

TEST_F(PayState, EmptyFlagsTakeTheirDefaults)
{
    exec(QStringLiteral("update qvparam set p7flag87 = null, p7flag88 = null where p7comp = 'ABC'"));
    a69rdsalgen();
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("N"));
    EXPECT_EQ(ctx().p7flag88, QStringLiteral("Y"));   // from the company record
    // The copies of the values as read hold the defaults too, not the empty stored values, so a
    // default does not look like a change made on a screen.
    EXPECT_EQ(ctx().salgenread, QStringLiteral("N"));
    EXPECT_EQ(ctx().updateread, QStringLiteral("Y"));
}

TEST_F(PayState, ResetSalgenWritesTheStoredFlagOnly)
{
    exec(QStringLiteral("update qvparam set p7flag87 = 'N' where p7comp = 'ABC'"));
    ctx().p7flag87 = QStringLiteral("N");
    a72resetsalgen();
    EXPECT_EQ(stored("p7flag87"), QStringLiteral("Y"));
    // The context keeps its old N, so code that needs the new value has to read the flags again.
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("N"));
}

TEST_F(PayState, TheCountIsTheHighestPeriodOfAnyCostCentre)
{
    for (int p = 1; p <= 5; ++p)
        addUpdate("zzzzzz", 2024, p, QStringLiteral("25/0%1/2024").arg(p));
    // Period 6 of ADMIN beats period 5 of the totals cost centre, so the count may not be limited
    // to zzzzzz.
    addUpdate("ADMIN", 2024, 6, "25/06/2024");
    // Period 12 of the year before, and period 9 of XYZ below, would give a count of 12 or 9 if
    // the year or the company were ignored.
    addUpdate("ADMIN", 2023, 12, "22/12/2023");
    addUpdate("zzzzzz", 2024, 9, "25/09/2024", "XYZ");   // another company
    a231updatestaxyr();
    const Context& c = ctx();
    EXPECT_EQ(c.yearupdates, 6);
    // The next period to run is the count plus one, 6 + 1 = 7, while toperiod stays on the last
    // updated period.
    EXPECT_EQ(c.c2period, 7);
    EXPECT_EQ(c.startperiod, 7);
    EXPECT_EQ(c.toperiod, 6);
    EXPECT_EQ(c.updatestext, QStringLiteral("6"));
    EXPECT_EQ(c.updatescaption, QStringLiteral("Pay Updates  6"));
}

TEST_F(PayState, ARowWithoutAPayDateDoesNotStopTheCount)
{
    addUpdate("AAA", 2024, 3, "");
    addUpdate("BBB", 2024, 2, "25/02/2024");
    addUpdate("CCC", 2024, 4, "25/04/2024");
    a236updatesscryear();
    EXPECT_EQ(ctx().yearupdates, 4);
    EXPECT_EQ(ctx().lastlogpaydate, QStringLiteral("25/04/2024"));
    EXPECT_EQ(ctx().month1, 4);
}

TEST_F(PayState, AnEmptyLogGivesNoUpdates)
{
    // A stale count has to be overwritten with 0, not left standing when the log has no rows.
    ctx().yearupdates = 9;
    a236updatesscryear();
    EXPECT_EQ(ctx().yearupdates, 0);
    EXPECT_EQ(ctx().updatestext, QStringLiteral("0"));
}

TEST_F(PayState, LatestUpdatedYear)
{
    Context& c = ctx();
    c.c2taxyear = 2024;
    c.viewyear = 2025;
    a230latestyr();
    EXPECT_EQ(c.latestyear, 2024) << "no totals lines: the company's year when the view is one year later";
    EXPECT_EQ(c.latestperiod, 0);
    c.viewyear = 2026;
    a230latestyr();
    EXPECT_EQ(c.latestyear, 2026) << "... and the viewed year otherwise";

    addUpdate("zzzzzz", 2023, 12, "22/12/2023");
    addUpdate("zzzzzz", 2024, 3, "25/03/2024");
    // Period 4 of ADMIN is later, but latestperiod comes from the zzzzzz lines only and so stays
    // at 3. Period 12 of 2023 does not win either, because the year counts before the period.
    addUpdate("ADMIN", 2024, 4, "25/04/2024");
    c.viewyear = 2024;
    a230latestyr();
    EXPECT_EQ(c.latestyear, 2024);
    EXPECT_EQ(c.latestperiod, 3);
}

TEST_F(PayState, TotalsCostCentreIsAddedOnce)
{
    a217endcntr();
    a217endcntr();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcost where c1comp = 'ABC' and c1cost = 'zzzzzz'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select c1desc from qvcost where c1comp = 'ABC'")).toString().trimmed(), QStringLiteral("Totals"));
}

TEST_F(PayState, PeriodRunScopeNests)
{
    EXPECT_FALSE(mayCorrectStoredRows(2024));
    {
        PeriodRunScope outer;
        EXPECT_TRUE(mayCorrectStoredRows(2024));
        EXPECT_FALSE(mayCorrectStoredRows(2023));
        {
            // The inner scope ends at the next brace while the outer one is still open. A
            // destructor that simply cleared periodrun would switch the permission off too early.
            PeriodRunScope inner;
        }
        EXPECT_TRUE(ctx().periodrun);
    }
    EXPECT_FALSE(ctx().periodrun);
}

} // namespace
