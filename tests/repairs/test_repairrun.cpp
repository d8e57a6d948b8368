// The scope of a repair run: one question, one transaction under the major-run lock, the closing
// text only after a commit; a refused row leaves every row as before with one message.
#include "common/companytest.h"

#include "common/bulkmarks.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "repairs/repairrun.h"
#include "support/fixtures.h"

using qv::RepairOutcome;
using qv::RepairRun;

namespace {

// Runs runRepair through each way a repair can end, on a small company of four employees flagged
// Y. The fixture commits the company with its lock at N, and most tests pass the same row-by-row
// body, so the count of rows still at Y shows whether its work was kept. Scripted dialogs answer
// the questions and record the texts in order. The last test opens a RunTransaction first, where
// runRepair joins it and leaves the outcome to the outer commit.
const QString kQuestion = QStringLiteral("Are you sure you want to Mend the Numbers?");
const QString kClosing = QStringLiteral("Mend the Numbers now complete");

class RepairScope : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::ctx().accesslevel = "Y";
        exec("insert into qvcompany (c2comp, c2poweron) values ('ABC', 'N')");
        for (int i = 1; i <= 4; ++i)
            exec("insert into qvmaster (m1comp, m1number, m1flag1) values ('ABC', ?, 'Y')", {QString::number(i).rightJustified(5, ' ')});
        // Committed before the test starts, so that undoing a run goes back to these four rows and
        // does not take them away too.
        qv::dm().ibquorin.commit();
    }

    // Marks the employees one row at a time, as a repair posting record by record does.
    static void markEachRow(RepairRun& run)
    {
        // The count matches the four breathe() calls below. With one update per row, a refusal at
        // row 3 comes when rows 1 and 2 are already changed in the open transaction.
        run.progress().start(4);
        for (int i = 1; i <= 4; ++i) {
            qv::dm().ibquorin.exec("update qvmaster set m1flag1 = 'N' where m1comp = 'ABC' and m1number = ?",
                                   {QString::number(i).rightJustified(5, ' ')});
            run.progress().breathe();
        }
    }

    // Counts the rows the body has not changed: 4 means nothing was kept, 0 that the whole run
    // was.
    int marked() { return scalar("select count(*) from qvmaster where m1comp = 'ABC' and m1flag1 = 'Y'").toInt(); }
    QString lock() { return scalar("select c2poweron from qvcompany where c2comp = 'ABC'").toString().trimmed(); }
};

TEST_F(RepairScope, ARunThatEndsWellCommitsWholeAndClosesWithItsText)
{
    const RepairOutcome outcome = qv::runRepair(kQuestion, kClosing, markEachRow);
    EXPECT_EQ(outcome, RepairOutcome::Done);
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(dialogs->texts(), QStringList({kQuestion, kClosing}));
    EXPECT_EQ(lock(), "N") << "the lock is released";
    EXPECT_FALSE(qv::RunTransaction::active());
}

TEST_F(RepairScope, ATriggerRefusingTheThirdRowLeavesAllAsBeforeWithOneMessage)
{
    // The exception is committed before the trigger that names it, and the trigger before the run
    // whose updates must fire it. The literal has four spaces before the 3 because the numbers are
    // right-justified to five characters.
    exec("create exception no_third 'the third row is refused'");
    qv::dm().ibquorin.commit();
    exec("create trigger qvmaster_no_third for qvmaster before update as begin "
         "if (new.m1number = '    3') then exception no_third; end");
    qv::dm().ibquorin.commit();

    const RepairOutcome outcome = qv::runRepair(kQuestion, kClosing, markEachRow);
    EXPECT_EQ(outcome, RepairOutcome::Failed);
    EXPECT_EQ(marked(), 4) << "rows 1 and 2 are not kept";
    // An assertion that stops the test, since the next lines index the second entry: the question
    // first, then the error.
    ASSERT_EQ(dialogs->entries().size(), 2u) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(dialogs->entries()[1].kind, qv::ScriptedDialogs::Kind::Error);
    EXPECT_TRUE(dialogs->entries()[1].text.contains("the third row is refused")) << dialogs->last().toStdString();
    EXPECT_FALSE(dialogs->saw(kClosing));
    EXPECT_EQ(lock(), "N");
}

TEST_F(RepairScope, NoToTheQuestionChangesNothing)
{
    dialogs->answer(qv::Answer::No);
    // Tells a body that was never called from one that ran and was undone; the row count alone
    // would be 4 in both cases.
    bool ran = false;
    EXPECT_EQ(qv::runRepair(kQuestion, kClosing, [&](RepairRun& r) { ran = true; markEachRow(r); }), RepairOutcome::Declined);
    EXPECT_FALSE(ran);
    EXPECT_EQ(marked(), 4);
    EXPECT_EQ(dialogs->texts(), QStringList({kQuestion}));
}

TEST_F(RepairScope, NothingToDoWritesNothingAndSaysSo)
{
    const RepairOutcome outcome = qv::runRepair(kQuestion, kClosing, [](RepairRun& r) {
        // All four rows are updated before nothingToDo is called, so the count of 4 below proves
        // that the updates are undone.
        markEachRow(r);
        r.nothingToDo("No Employees need Mending");
    });
    EXPECT_EQ(outcome, RepairOutcome::NothingToDo);
    EXPECT_EQ(marked(), 4);
    EXPECT_EQ(dialogs->texts(), QStringList({kQuestion, "No Employees need Mending"}));
}

TEST_F(RepairScope, ALockHeldElsewhereRunsNothingAndPutsTheOverrideQuestion)
{
    exec("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'");
    qv::dm().ibquorin.commit();
    // Answers are used in the order they are queued, so the repair's question comes before the one
    // about the lock.
    dialogs->answer(qv::Answer::Yes);   // the repair's question
    dialogs->answer(qv::Answer::No);    // no override
    bool ran = false;
    EXPECT_EQ(qv::runRepair(kQuestion, kClosing, [&](RepairRun&) { ran = true; }), RepairOutcome::Held);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(dialogs->saw("This is not permitted as a Major program is being run. Override (Yes/No)")) << dialogs->texts().join('\n').toStdString();
    EXPECT_FALSE(dialogs->saw(kClosing));
    EXPECT_EQ(lock(), "Y") << "another run's lock is not ours to clear";
}

TEST_F(RepairScope, InsideAnotherRunItJoinsAndAFailureFailsThatRun)
{
    qv::RunTransaction outer;
    // A repair inside: no question, no message, no lock of its own.
    EXPECT_EQ(qv::runRepair(kQuestion, kClosing, markEachRow), RepairOutcome::Done);
    EXPECT_TRUE(dialogs->entries().empty());
    EXPECT_EQ(lock(), "N");
    // A member refused inside the run breaks it: nothing of the run is kept.
    EXPECT_THROW(qv::runRepair(QString(), QString(), [](RepairRun&) { qv::dm().ibquorin.exec("update qvmaster set m1nosuch = 1"); }),
                 qv::DbError);
    EXPECT_THROW(outer.commit(), qv::DbError);
    // The first repair returned Done, yet its four updates are gone: inside another run, Done is
    // not final until the outer commit succeeds.
    EXPECT_EQ(marked(), 4);
}

} // namespace
