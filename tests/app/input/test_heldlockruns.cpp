// The runs that take the company's major-run lock, met with the mark another station's run holds
// (or a run killed part way left behind), on a company the take-on run made and the pay run paid:
// each says so and offers the override, as pay generation does, and changes nothing when the
// operator declines; an operator without full access is told, with no override to offer; the
// override clears the mark and the same run then goes.
#include "support/payruncompany.h"
#include "support/tablerows.h"
#include "companytables.h"

#include "common/runlock.h"
#include "platform/settings.h"
#include "input/adgen.h"
#include "input/incrbasic.h"
#include "input/loancapture.h"
#include "input/loanimport.h"
#include "input/loaninterest.h"
#include "input/loanjournalfile.h"
#include "input/loanrepairs.h"
#include "payroll/backpay/backpayrun.h"
#include "payroll/paygen/oneemployeepay.h"
#include "reports/masterfile/duplicatetests.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The first test compares these texts whole, so a change of wording in a run fails here. They
// differ only in the offer at the end, which tells an operator who may override from one who may
// not.
const QString kOverrideQuestion = QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)");
const QString kNotPermitted = QStringLiteral("This is not permitted as a Major program is being run.");

// One entry of the table that all three tests walk. The run must give false whenever it was turned
// away, since the tests judge a refusal by that value.
struct LockedRun {
    const char* name;
    std::function<bool()> run;   // true when the run went
    // The count is used twice: that many Yes answers are queued before the run, and that many
    // texts are skipped before its lock message is looked at. With 2, texts 0 and 1 are the run's
    // own questions and the lock message is text 2.
    int questionsFirst = 0;      // the run's own questions before it takes the lock (answered Yes)
};

// Gives each test a company with two paid employees, the mark not taken and an operator with full
// access. The tests then take the mark, or hold the company record, themselves.
class HeldLockRuns : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        // A fatal failure inside a helper only returns from that helper, so it has to be asked for
        // here before going on.
        if (HasFatalFailure()) return;
        for (const char* n : {"00010", "00011"}) {
            createEmployee(QString::fromLatin1(n), ppt);
            setSalary(QString::fromLatin1(n), 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        // Set after the startup, so that full access is what the test begins with whatever the
        // startup does.
        ctx().accesslevel = QStringLiteral("Y");
    }

    // The commit ends the open transaction, so the rows read include what other connections have
    // committed. It also stores anything a refused run left pending, which then shows as a
    // difference instead of vanishing.
    apptest::Rows database()
    {
        dm().ibquorin.commit();
        apptest::Rows out;
        for (const QString& t : apptest::allTables())
            out[t] = qvtest::tableRows(t, false);
        return out;
    }
    // "Y" while a run holds the lock, "N" once it is cleared or released. The commit comes first
    // because the mark may have been set through another connection, which an older transaction
    // need not see.
    QString mark()
    {
        dm().ibquorin.commit();
        return scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = 'ABC'")).toString().trimmed();
    }
    // Another station's major run takes the lock (on a connection of its own) and keeps it.
    void anotherStationsRun()
    {
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::takeMajorRunLock(dm().ibquorin.databaseName(), QStringLiteral("ABC")));
    }

    // The lambdas capture nothing and read ctx() when called, so the tax year is the one in force
    // at the run and not when the table was built. Runs that return an outcome are reduced to true
    // or false by comparing it with the one value that means they did not go.
    static std::vector<LockedRun> runs()
    {
        return {
            {"bulk change (minimum wage)",
             [] {
                 AdgenRequest r;
                 r.option = 13;
                 return runAdgen(r).ran;
             }},
            {"increase of basic pay",
             [] {
                 IncrRequest r;
                 r.value = 10;
                 return runIncrease(r).ran;
             }},
            {"loan journal file",
             [] {
                 LoanJournalOptions o;
                 o.taxyear = ctx().c2taxyear;
                 std::vector<LoanJournalRow> rows;
                 return buildjournal(o, rows);
             }},
            {"loan transactions just deleted",
             [] {
                 LoanImportOptions o;
                 o.justDelete = true;
                 o.taxyear = ctx().c2taxyear;
                 return importloantransactions(o);
             }},
            {"adjust loan deductions", [] { return adjustdeductions(1); }},
            {"correct loan transactions", [] { return correcttransactions() != LoanCorrection::Failed; }},
            {"delete old loans", [] { return deleteoldloans(); }},
            {"delete all loans", [] { return deleteallloans(); }, 2},
            {"interest on loans",
             [] {
                 LoanInterestOptions o;
                 o.percent = 12;
                 return runinterest(o);
             }},
            {"back pay (several users)",
             [] {
                 // The flag is on for this entry alone. The result is kept in a local so that the
                 // flag is back to "N" before returning, and the entries after it run without it.
                 ctx().p7flag89 = QStringLiteral("Y");
                 BackPayRange range;
                 range.fromyear = range.toyear = ctx().c2taxyear;
                 range.fromperiod = range.toperiod = 1;
                 const bool ran = calcBackPay(range).done;
                 ctx().p7flag89 = QStringLiteral("N");
                 return ran;
             }},
            {"duplicate test file of bank accounts",
             [] {
                 DuplicateTestResult out;
                 return clearBankAccountTestFile(QStringLiteral("A"), out);
             }},
            {"dates moved to the master records",
             [] {
                 DuplicateTestResult out;
                 return moveDatesToMaster(QStringLiteral("A"), out);
             }},
            {"pay of one employee", [] { return runOneEmployeePay(QStringLiteral("00010"), OneEmployeeRun::NetPay) != PayGenOutcome::Refused; }},
        };
    }
};

// The mark is taken once for the whole table: a declined run must leave it at "Y", so each run
// meets the mark the one before it left, and the check after each pass proves it.
TEST_F(HeldLockRuns, EveryRunThatMeetsTheMarkSaysSoOffersTheOverrideAndChangesNothing)
{
    if (HasFatalFailure()) return;
    anotherStationsRun();
    if (HasFatalFailure()) return;
    for (const LockedRun& r : runs()) {
        SCOPED_TRACE(r.name);
        // Taken once for both access levels, so a change made in either pass is measured against
        // the same state.
        const apptest::Rows before = database();
        for (const bool fullAccess : {true, false}) {
            ctx().accesslevel = fullAccess ? QStringLiteral("Y") : QStringLiteral("N");
            dialogs->clear();
            for (int i = 0; i < r.questionsFirst; ++i) dialogs->answer(Answer::Yes);
            if (fullAccess)
                dialogs->answer(Answer::No);   // the override declined
            EXPECT_FALSE(r.run());
            const QStringList said = dialogs->texts().mid(r.questionsFirst);
            // Comparing the whole list also proves that nothing was said besides the one message.
            EXPECT_EQ(said, QStringList(fullAccess ? kOverrideQuestion : kNotPermitted)) << dialogs->texts().join('\n').toStdString();
            const apptest::Rows after = database();
            for (const auto& [table, rows] : before)
                EXPECT_EQ(after.at(table), rows) << table.toStdString();
            EXPECT_EQ(mark(), QStringLiteral("Y"));
        }
        ctx().accesslevel = QStringLiteral("Y");
    }
}

// The mark is taken anew for each run, because the override and then the run's own release leave
// it at "N".
TEST_F(HeldLockRuns, TheOverrideClearsTheMarkAndTheRunGoesThen)
{
    if (HasFatalFailure()) return;
    for (const LockedRun& r : runs()) {
        SCOPED_TRACE(r.name);
        anotherStationsRun();
        if (HasFatalFailure()) return;
        dialogs->clear();
        // Answers are queued in the order the questions come: for a run with two questions of its
        // own, Yes, Yes, and a third Yes for the override.
        for (int i = 0; i < r.questionsFirst; ++i) dialogs->answer(Answer::Yes);
        dialogs->answer(Answer::Yes);   // the override
        const bool ranAtOnce = r.run();
        EXPECT_TRUE(dialogs->saw(kOverrideQuestion)) << dialogs->texts().join('\n').toStdString();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Press Update to continue")));
        EXPECT_EQ(mark(), QStringLiteral("N"));
        // The one employee's pay goes on after the override; every other run is started again.
        if (!ranAtOnce) {
            // Cleared so that the check below looks only at the second start, where the override
            // question must not appear. The run asks its own questions again, so they are answered
            // again.
            dialogs->clear();
            for (int i = 0; i < r.questionsFirst; ++i) dialogs->answer(Answer::Yes);
            EXPECT_TRUE(r.run()) << dialogs->texts().join('\n').toStdString();
            EXPECT_FALSE(dialogs->saw(kOverrideQuestion));
        }
        EXPECT_EQ(mark(), QStringLiteral("N")) << "the run's own lock released";
    }
}

// The company record in another station's hands (its run in progress after an override): each
// run says so once, without the override question, and changes nothing.
TEST_F(HeldLockRuns, ACompanyRecordInAnotherStationsHandsIsSaidOnce)
{
    if (HasFatalFailure()) return;
    dm().ibquorin.commit();
    qv::setSetting(QStringLiteral("Database/RunLockTimeout"), 0);
    // A separate connection is needed: on the test's own, the update below would belong to the
    // same transaction as the runs and would not stand in their way.
    qv::Database station(qvtest::uniqueConnectionName(QStringLiteral("station")));
    station.setDatabaseName(dm().ibquorin.databaseName());
    station.useAdminCredentials();
    station.open();
    // Setting the name to itself alters no value, yet the pending update keeps other transactions
    // from changing the record until the rollback. The mark itself is not touched, so there is
    // nothing to override.
    station.exec(QStringLiteral("update qvcompany set c2name = c2name where c2comp = 'ABC'"));   // not committed
    const QString inHand = QStringLiteral("The run did not start: the company record is being changed at another station");
    for (const LockedRun& r : runs()) {
        SCOPED_TRACE(r.name);
        const apptest::Rows before = database();
        dialogs->clear();
        for (int i = 0; i < r.questionsFirst; ++i) dialogs->answer(Answer::Yes);
        EXPECT_FALSE(r.run());
        const QStringList said = dialogs->texts().mid(r.questionsFirst);
        // Stops the test here if nothing was said, as first() needs a text to return. No answer is
        // queued for an override because none may be asked.
        ASSERT_EQ(said.size(), 1) << dialogs->texts().join('\n').toStdString();
        EXPECT_TRUE(said.first().startsWith(inHand)) << said.first().toStdString();
        const apptest::Rows after = database();
        for (const auto& [table, rows] : before)
            EXPECT_EQ(after.at(table), rows) << table.toStdString();
    }
    // Held until every run has been tried; the rollback gives the record up with nothing written.
    station.rollback();
    station.close();
    qv::setSetting(QStringLiteral("Database/RunLockTimeout"), QVariant());
}

} // namespace
