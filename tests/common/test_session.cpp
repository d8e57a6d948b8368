// The company session: two sessions see nothing of each other, a fresh one starts empty, ending
// one closes its connections as a close does, and ctx(), dm() and the others reach the current one.
#include "common/calendar.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/excel.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "common/worktables.h"
#include "db/database.h"
#include "db/dbsession.h"
#include "db/qvdbver.h"
#include "db/qvdtmscr.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace {

using qv::ctx;
using qv::dm;

// Fills every part of the current session with marks of `tag`.
void markCurrentSession(const QString& tag, const QString& databaseFile)
{
    ctx().c2comp = tag;
    qv::vars().amttext = tag;
    qv::sqlvars().sqltext = QStringLiteral("select ") + tag;
    qv::worklistvars().psliptype = tag;
    qv::setVersionCheck([] {});
    qv::workListServices().resetPptMarks = [] {};
    qv::yearControls().showYear = [](const QString&) {};
    qv::upgradeHooks().readCompany = [] {};
    qv::upgradeState().c2comp = tag;
    qv::setProgramVersionLabel(tag);
    qv::createqvexcelstd().QuickRep1.name = tag;
    qv::currentSession().carriedForward().assign(size_t(tag.size()), qv::CarriedForward{});
    dm().ibquorin.setDatabaseName(databaseFile);
    dm().ibquorin.open();
    qv::SQLConnection1().setDatabaseName(databaseFile);
}

// True when every part of the current session holds the marks of `tag`.
void expectMarks(const QString& tag, const QString& databaseFile)
{
    EXPECT_EQ(ctx().c2comp, tag);
    EXPECT_EQ(qv::vars().amttext, tag);
    EXPECT_EQ(qv::sqlvars().sqltext, QStringLiteral("select ") + tag);
    EXPECT_EQ(qv::worklistvars().psliptype, tag);
    EXPECT_TRUE(qv::currentSession().versionCheck());
    EXPECT_TRUE(qv::workListServices().resetPptMarks);
    EXPECT_TRUE(qv::yearControls().showYear);
    EXPECT_TRUE(qv::upgradeHooks().readCompany);
    EXPECT_EQ(qv::upgradeState().c2comp, tag);
    EXPECT_EQ(qv::programVersionLabel(), tag);
    ASSERT_NE(qv::qvexcelstd(), nullptr);
    EXPECT_EQ(qv::qvexcelstd()->QuickRep1.name, tag);
    EXPECT_EQ(qv::carriedForwardTotals().size(), size_t(tag.size()));
    EXPECT_EQ(dm().ibquorin.databaseName(), databaseFile);
    EXPECT_TRUE(dm().ibquorin.isOpen());
    EXPECT_EQ(qv::SQLConnection1().databaseName(), databaseFile);
}

// True when the current session holds nothing of any other.
void expectFresh()
{
    EXPECT_EQ(ctx().c2comp, QString());
    EXPECT_EQ(qv::vars().amttext, QString());
    EXPECT_EQ(qv::sqlvars().sqltext, QString());
    EXPECT_EQ(qv::worklistvars().psliptype, QString());
    EXPECT_FALSE(qv::currentSession().versionCheck());
    EXPECT_FALSE(qv::workListServices().resetPptMarks);
    EXPECT_FALSE(qv::yearControls().showYear);
    EXPECT_FALSE(qv::upgradeHooks().readCompany);
    EXPECT_EQ(qv::upgradeState().c2comp, QString());
    EXPECT_NE(qv::programVersionLabel(), QStringLiteral("AAA"));
    EXPECT_EQ(qv::qvexcelstd(), nullptr);
    EXPECT_TRUE(qv::carriedForwardTotals().empty());
    EXPECT_EQ(dm().ibquorin.databaseName(), QString());
    EXPECT_FALSE(dm().ibquorin.isOpen());
    EXPECT_EQ(qv::SQLConnection1().databaseName(), QString());
}

int pptRows(qv::Database& db, const QString& comp)
{
    return db.scalar(QStringLiteral("select count(*) from qvppt where p1comp = ?"), {comp}).toInt();
}

TEST(Session, TwoSessionsSeeNothingOfEachOther)
{
    qvtest::TempCompany fileA(false), fileB(false);
    qv::Session a, b;

    a.makeCurrent();
    EXPECT_TRUE(a.isCurrent());
    expectFresh();
    markCurrentSession(QStringLiteral("AAA"), fileA.fileName());
    dm().ibquorin.exec(QStringLiteral("insert into qvppt (p1comp, p1ppt) values ('AAA', '001')"));

    b.makeCurrent();
    EXPECT_FALSE(a.isCurrent());
    expectFresh();
    EXPECT_NE(&dm(), &a.dataModule());
    EXPECT_EQ(&dm(), &b.dataModule());
    markCurrentSession(QStringLiteral("BBB"), fileB.fileName());
    expectMarks(QStringLiteral("BBB"), fileB.fileName());

    // Each has connections of its own: other names, other files, other transactions.
    EXPECT_NE(a.dataModule().ibquorin.connectionName(), b.dataModule().ibquorin.connectionName());
    EXPECT_NE(a.sqlConnection1().connectionName(), b.sqlConnection1().connectionName());
    EXPECT_EQ(pptRows(dm().ibquorin, QStringLiteral("AAA")), 0);

    a.makeCurrent();
    expectMarks(QStringLiteral("AAA"), fileA.fileName());
    EXPECT_EQ(pptRows(dm().ibquorin, QStringLiteral("AAA")), 1);

    // Starting one afresh leaves the other as it is.
    qv::resetContext();
    EXPECT_EQ(ctx().c2comp, QString());
    EXPECT_EQ(qv::sqlvars().sqltext, QString());
    EXPECT_TRUE(qv::workListServices().resetPptMarks);   // hooks and kept values stay
    EXPECT_EQ(qv::qvexcelstd()->QuickRep1.name, QStringLiteral("AAA"));
    EXPECT_EQ(b.context().c2comp, QStringLiteral("BBB"));
}

TEST(Session, ConnectionsKeepTheirNamesWhileOneSessionIsOpen)
{
    qv::ScopedSession session;
    EXPECT_EQ(dm().ibquorin.connectionName(), QStringLiteral("ibquorin"));
    EXPECT_EQ(qv::SQLConnection1().connectionName(), QStringLiteral("SQLConnection1"));
    {
        qv::Session other;
        EXPECT_EQ(other.dataModule().ibquorin.connectionName(), QStringLiteral("ibquorin-1"));
        EXPECT_EQ(other.sqlConnection1().connectionName(), QStringLiteral("SQLConnection1-1"));
    }
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("ibquorin-1")));   // it went with its session
    EXPECT_EQ(&dm(), &session->dataModule());
}

TEST(Session, AScopedSessionIsFreshAndLeavesNothingBehind)
{
    qvtest::TempCompany file(false);
    markCurrentSession(QStringLiteral("AAA"), file.fileName());
    qv::Session* before = &qv::currentSession();
    {
        qv::ScopedSession session;
        EXPECT_EQ(&qv::currentSession(), &*session);
        expectFresh();
        markCurrentSession(QStringLiteral("BBB"), file.fileName());
    }
    // The scope ended its session; the next use begins a fresh one.
    EXPECT_EQ(qv::currentDbSession(), nullptr);
    expectFresh();
    EXPECT_NE(&qv::currentSession(), before);
}

TEST(Session, EndingPostsAndCommitsThenFrees)
{
    qvtest::TempCompany file(false);
    dm().ibquorin.setDatabaseName(file.fileName());
    dm().ibquorin.open();
    dm().ibquorin.exec(QStringLiteral("insert into qvppt (p1comp, p1ppt) values ('ABC', '001')"));
    qv::Table& ppt = dm().qvppttbl;
    ppt.open();
    ppt.insert();
    ppt.field("p1comp").setString(QStringLiteral("ABC"));
    ppt.field("p1ppt").setString(QStringLiteral("002"));   // left in insert, not posted

    qv::endSession();
    EXPECT_EQ(qv::currentDbSession(), nullptr);
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("ibquorin")));

    qv::Database check(qvtest::uniqueConnectionName(QStringLiteral("check")));
    check.setDatabaseName(file.fileName());
    check.open();
    EXPECT_EQ(pptRows(check, QStringLiteral("ABC")), 2);
}

TEST(Session, BeginningAnotherEndsTheProgramsSession)
{
    qvtest::TempCompany file(false);
    qv::beginSession();
    ctx().c2comp = QStringLiteral("AAA");
    dm().ibquorin.setDatabaseName(file.fileName());
    dm().ibquorin.open();
    dm().ibquorin.exec(QStringLiteral("insert into qvppt (p1comp, p1ppt) values ('AAA', '001')"));

    qv::Session& next = qv::beginSession();
    EXPECT_EQ(&qv::currentSession(), &next);
    EXPECT_EQ(ctx().c2comp, QString());
    dm().ibquorin.setDatabaseName(file.fileName());
    dm().ibquorin.open();
    EXPECT_EQ(pptRows(dm().ibquorin, QStringLiteral("AAA")), 1);   // committed as the first one ended
}

// The database layer may begin a plain session before anything asks for the context; the company
// session takes it over, data module and all, so what was reached before is still the same.
TEST(Session, TheCompanySessionTakesOverAPlainOne)
{
    qv::endSession();
    qv::Tqvdtm* module = &dm();
    qv::UpgradeState* state = &qv::upgradeState();
    ASSERT_NE(qv::currentDbSession(), nullptr);
    EXPECT_FALSE(qv::currentDbSession()->isCompanySession());

    ctx().c2comp = QStringLiteral("ABC");
    EXPECT_TRUE(qv::currentDbSession()->isCompanySession());
    EXPECT_EQ(&dm(), module);
    EXPECT_EQ(&qv::upgradeState(), state);
    EXPECT_EQ(&qv::currentSession().dataModule(), module);
}

// A session that its maker owns is closed by endSession and stays with its maker.
TEST(Session, EndingASessionItsMakerOwnsOnlyClosesIt)
{
    qvtest::TempCompany file(false);
    qv::Session mine;
    mine.makeCurrent();
    dm().ibquorin.setDatabaseName(file.fileName());
    dm().ibquorin.open();
    ctx().c2comp = QStringLiteral("ABC");
    qv::endSession();
    EXPECT_FALSE(mine.isCurrent());
    EXPECT_FALSE(mine.dataModule().ibquorin.isOpen());
    EXPECT_EQ(mine.context().c2comp, QStringLiteral("ABC"));
    EXPECT_NE(&qv::currentSession(), &mine);
}

// Kept values of the layers above: one object per type and session, each session its own.
TEST(Session, KeptValuesBelongToTheirSession)
{
    struct Registers {
        int count = 0;
    };
    qv::ScopedSession first;
    first->kept<Registers>().count = 7;
    EXPECT_EQ(&first->kept<Registers>(), &first->kept<Registers>());
    EXPECT_EQ(first->kept<int>(), 0);
    qv::Session second;
    EXPECT_EQ(second.kept<Registers>().count, 0);
    EXPECT_EQ(first->kept<Registers>().count, 7);
}

// The test runner ends the session after every test: what one test leaves, the next never sees.
// (The two run in this order; in any other order the second holds all the same.)
TEST(SessionPerTest, OneTestLeavesMarks)
{
    qvtest::TempCompany file(false);
    markCurrentSession(QStringLiteral("AAA"), file.fileName());
    expectMarks(QStringLiteral("AAA"), file.fileName());
}

TEST(SessionPerTest, TheNextSeesNone)
{
    expectFresh();
}

} // namespace
