// The upgrade driver: the version record, the expected-failure rule, the chain from a database
// that predates it, real failures that stop it, the check mode and the conversions.
#include "db/database.h"
#include "db/qvdbver.h"
#include "db/schema.h"
#include "db/upgradesteps.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>

using qv::Tqvdbversion;
using qv::UpgradeError;
using qv::UpgradeState;

namespace {

// A database file holding the given tables, with a connection open on it.
struct UpgradeDb {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<qv::Database> db;
    UpgradeState st;
    qvtest::ScriptedDialogsGuard dialogs;

    explicit UpgradeDb(const QStringList& tables)
    {
        file = qvtest::createDatabaseWithTables(dir.path(), tables);
        db = std::make_unique<qv::Database>(qvtest::uniqueConnectionName(QStringLiteral("upgrade")));
        db->setDatabaseName(file);
        db->open();
        st.dbfolder = dir.path();
        st.dbfile = file;
    }
    int stored()
    {
        if (!db->isOpen()) db->open();
        return db->scalar(QStringLiteral("SELECT MAX(DBVER_VERSION) FROM DBVER")).toInt();
    }
    int dbverRows() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM DBVER")).toInt(); }
    bool hasColumn(const QString& table, const QString& column)
    {
        if (!db->isOpen()) db->open();
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                                         "AND RDB$FIELD_NAME = ?"),
                          {table.toUpper(), column.toUpper()})
                   .toInt()
               > 0;
    }
    bool hasTable(const QString& table)
    {
        if (!db->isOpen()) db->open();
        return db->tableExists(table);
    }
};

QStringList before() { return qv::schema::tablesBeforeUpgrades(); }

QStringList without(QStringList l, const QString& t)
{
    l.removeAll(t);
    return l;
}

// Counts the calls of the screen hooks for the life of the object.
struct HookCounter {
    int taxTables = 0;
    int payGenerated = 0;
    HookCounter()
    {
        qv::upgradeHooks().openTaxTables = [this] { ++taxTables; };
        qv::upgradeHooks().savePayGeneratedFlag = [this] { ++payGenerated; };
    }
    ~HookCounter() { qv::upgradeHooks() = qv::UpgradeHooks{}; }
};

} // namespace

// ---- the chain from a database that predates it ----------------------------------------------

TEST(UpgradeChain, BringsTheTablesOfACreatedDatabaseToTheWholeSchema)
{
    UpgradeDb u(before());
    HookCounter hooks;
    Tqvdbversion v(*u.db, u.st);
    QElapsedTimer timer;
    timer.start();
    const int version = qv::runVersionCheck(v);
    std::printf("[ info ] chain 0 -> %d took %lld ms\n", version, static_cast<long long>(timer.elapsed()));

    EXPECT_EQ(version, qv::upgrade::kCurrentVersion);
    EXPECT_EQ(u.stored(), qv::upgrade::kCurrentVersion);
    EXPECT_EQ(u.dbverRows(), 1);
    // Every table and column of the schema is there.
    QStringList missing;
    for (const qv::schema::TableDef& t : qv::schema::tables()) {
        if (!u.hasTable(QString::fromLatin1(t.name))) {
            missing << QString::fromLatin1(t.name);
            continue;
        }
        for (const qv::schema::Column& c : t.cols())
            if (!u.hasColumn(QString::fromLatin1(t.name), QString::fromLatin1(c.name)))
                missing << QStringLiteral("%1.%2").arg(QLatin1String(t.name), QLatin1String(c.name));
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
    // QVMULT went at 53, QVLOG at 331.
    EXPECT_FALSE(u.hasTable(QStringLiteral("QVMULT")));
    EXPECT_FALSE(u.hasTable(QStringLiteral("QVLOG")));
    // The tax bands were asked for at 19 and 29: one screen after the chain.
    EXPECT_EQ(hooks.taxTables, 1);
    EXPECT_EQ(hooks.payGenerated, 1);
    // The tables that predate the chain held every column, so each step of theirs failed as expected
    // and nothing was shown but the messages of the table creations that ran twice.
    for (const auto& e : u.dialogs->entries()) EXPECT_NE(e.kind, qv::ScriptedDialogs::Kind::Error) << e.text.toStdString();
    EXPECT_TRUE(u.dialogs->saw(QStringLiteral("QVFMASTER not created")));   // 233 after 105
    EXPECT_TRUE(v.memInfo().contains(QStringLiteral("Update DB version: 330")));
    EXPECT_EQ(v.memInfo().first(), QStringLiteral("memInfo"));
}

TEST(UpgradeChain, RunTwiceChangesNothingAndGoesOn)
{
    qvtest::TempCompany company;   // the whole schema at the current version
    UpgradeState st;
    qvtest::ScriptedDialogsGuard dialogs;
    HookCounter hooks;
    company.db().exec(QStringLiteral("INSERT INTO QVFMASTER (A8COMP, A8ALPHA, A8SEQ, A8NAME) VALUES ('ABC', 'SMITH', 1, 'Smith')"));
    company.db().commit();
    Tqvdbversion v(company.db(), st);
    v.UpdateDatabase(1);
    EXPECT_EQ(v.ReadVersion(), qv::upgrade::kCurrentVersion);
    if (!company.db().isOpen()) company.db().open();
    EXPECT_EQ(company.db().scalar(QStringLiteral("SELECT COUNT(*) FROM QVFMASTER")).toInt(), 1);
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error).size(), 0);
}

// ---- the expected-failure rule ------------------------------------------------------------------

TEST(UpgradeStatements, ExpectedFailuresSetStepokAndLeaveTheVersion)
{
    UpgradeDb u({QStringLiteral("QVCOMPANY"), QStringLiteral("DBVER")});
    Tqvdbversion v(*u.db, u.st);
    v.StoreVersion(7);
    v.Reconnect();
    struct Case {
        const char* sql;
        bool ran;
    };
    const Case cases[] = {
        {"ALTER TABLE QVCOMPANY ADD C2NEWCOL FLOAT", true},
        {"ALTER TABLE QVCOMPANY ADD C2NEWCOL FLOAT", false},       // the column is there
        {"ALTER TABLE QVCOMPANY ADD c2name VARCHAR(30)", false},   // there, in another case
        {"CREATE TABLE QVCOMPANY(\n  X INTEGER)", false},           // the table is there
        {"DROP TABLE QVNOSUCH ", false},                            // already gone
        {"ALTER TABLE QVCOMPANY DROP C2NOSUCH ", false},            // already gone
        {"ALTER TABLE QVCOMPANY ADD CONSTRAINT QVCOMPANYPK9 PRIMARY KEY (C2COMP)", false},   // it has a key
        {"ALTER TABLE QVCOMPANY DROP C2NEWCOL ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(v.RunStatement(QString::fromLatin1(c.sql), 0), c.ran);
        EXPECT_EQ(u.st.stepok, c.ran ? QStringLiteral("Y") : QStringLiteral("N"));
        EXPECT_EQ(u.stored(), 7);
    }
    // A statement that succeeds with a version stores it.
    EXPECT_TRUE(v.RunStatement(QStringLiteral("ALTER TABLE QVCOMPANY ADD C2OTHER INTEGER"), 9));
    EXPECT_EQ(u.stored(), 9);
    EXPECT_EQ(u.dbverRows(), 1);
}

TEST(UpgradeStatements, RealFailuresThrowNamingTheStatement)
{
    UpgradeDb u({QStringLiteral("QVCOMPANY"), QStringLiteral("DBVER")});
    Tqvdbversion v(*u.db, u.st);
    v.StoreVersion(5);
    v.Reconnect();
    const char* bad[] = {
        "ALTER TABLE QVNOSUCH ADD X1 INTEGER",              // the table is missing
        "ALTER TABLE QVCOMPANY ADD X1 NOSUCHTYPE",          // a wrong statement
        "ALTER TABLE QVCOMPANY ADD CONSTRAINT QVX1 PRIMARY KEY (NOSUCH)",
    };
    for (const char* sql : bad) {
        SCOPED_TRACE(sql);
        try {
            v.RunStatement(QString::fromLatin1(sql), 6);
            ADD_FAILURE() << "no error";
        } catch (const UpgradeError& e) {
            EXPECT_EQ(e.statement(), QString::fromLatin1(sql));
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(sql)));
        }
        EXPECT_EQ(u.stored(), 5);
    }
    // Direct statements follow the same rule.
    EXPECT_FALSE(v.ExecDirect(QStringLiteral("CREATE TABLE QVCOMPANY(\n  X INTEGER)")));
    EXPECT_THROW(v.ExecDirect(QStringLiteral("CREATE TABLE QVBAD(\n  X NOSUCHTYPE)")), UpgradeError);
}

TEST(UpgradeStatements, StoreKeepsOneRowAndReadWithoutTableIsZero)
{
    UpgradeDb u({QStringLiteral("QVCOMPANY")});
    Tqvdbversion v(*u.db, u.st);
    EXPECT_EQ(v.ReadVersion(), 0);
    v.CreateVersionTable();
    EXPECT_EQ(v.ReadVersion(), 1);
    u.db->exec(QStringLiteral("INSERT INTO DBVER (DBVER_VERSION, DBVER_DATE) VALUES (3, 'x')"));
    u.db->commit();
    v.StoreVersion(12);
    v.Reconnect();
    EXPECT_EQ(u.dbverRows(), 1);
    EXPECT_EQ(v.ReadVersion(), 12);
    // An empty DBVER reads 0 and creating it again goes on.
    u.db->exec(QStringLiteral("DELETE FROM DBVER"));
    u.db->commit();
    EXPECT_EQ(v.ReadVersion(), 0);
    v.CreateVersionTable();
    EXPECT_EQ(v.ReadVersion(), 1);
    EXPECT_EQ(v.memInfo().first(), QStringLiteral("memInfo"));
    EXPECT_TRUE(v.memInfo().contains(QStringLiteral("Create DB version table")));
    EXPECT_TRUE(v.memInfo().contains(QStringLiteral("Update DB version: 12")));
}

// ---- a real failure stops the chain -------------------------------------------------------------

TEST(UpgradeChain, RealFailureStopsWithTheVersionOfTheLastCompletedStep)
{
    // QVCONTROL missing: the step of 9 stores 9 and then fails on "ALTER TABLE QVCONTROL  ADD C6SEM".
    ASSERT_TRUE(before().contains(QStringLiteral("QVCONTROL")));
    UpgradeDb u(without(before(), QStringLiteral("QVCONTROL")));
    HookCounter hooks;
    Tqvdbversion v(*u.db, u.st);
    try {
        qv::runVersionCheck(v);
        FAIL() << "the chain did not stop";
    } catch (const UpgradeError& e) {
        EXPECT_EQ(e.step(), 9);
        EXPECT_EQ(e.statement(), QStringLiteral("ALTER TABLE QVCONTROL  ADD C6SEM VARCHAR(1)"));
    }
    EXPECT_EQ(u.stored(), 8);
    EXPECT_EQ(u.dbverRows(), 1);
    const QStringList errors = u.dialogs->texts(qv::ScriptedDialogs::Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("version 9"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("ALTER TABLE QVCONTROL  ADD C6SEM VARCHAR(1)")));
    EXPECT_TRUE(errors[0].contains(QStringLiteral("stays at version 8")));
    EXPECT_EQ(hooks.taxTables, 0);
    // Nothing after the failed statement ran.
    EXPECT_FALSE(u.hasTable(QStringLiteral("QVJOURNAL")));   // step 16

    // Once the table is there the next check runs the step again and the chain completes.
    qv::createTables(*u.db, {QStringLiteral("QVCONTROL")});
    u.db->commit();
    u.dialogs->clear();
    Tqvdbversion again(*u.db, u.st);
    EXPECT_EQ(qv::runVersionCheck(again), qv::upgrade::kCurrentVersion);
    EXPECT_TRUE(u.hasTable(QStringLiteral("QVJOURNAL")));
    EXPECT_TRUE(u.dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty());
}

TEST(UpgradeChain, FailureInTheFirstStepLeavesNoVersion)
{
    // QVPERSONAL missing: the very first step fails; DBVER must not claim that step 1 is done.
    UpgradeDb u(without(before(), QStringLiteral("QVPERSONAL")));
    Tqvdbversion v(*u.db, u.st);
    EXPECT_THROW(qv::runVersionCheck(v), UpgradeError);
    EXPECT_EQ(v.ReadVersion(), 0);
}

// ---- entry groups and the check mode --------------------------------------------------------------

TEST(UpgradeChain, EntryGroups)
{
    struct Case {
        int entry, step;
    };
    const Case cases[] = {{1, 1},     {78, 80},   {80, 80},   {81, 81},   {82, 81},   {85, 86},   {88, 89},
                          {93, 94},   {103, 103}, {118, 119}, {125, 131}, {131, 131}, {187, 188}, {228, 229},
                          {300, 301}, {782, 781}, {836, 836}};
    for (const Case& c : cases) EXPECT_EQ(Tqvdbversion::entryStep(c.entry), c.step) << c.entry;
}

TEST(UpgradeChain, CheckModeGoesOnFrom692AtMost)
{
    EXPECT_EQ(Tqvdbversion::checkEntryVersion(836, QStringLiteral("N")), 836);
    EXPECT_EQ(Tqvdbversion::checkEntryVersion(836, QStringLiteral("M")), 692);
    EXPECT_EQ(Tqvdbversion::checkEntryVersion(700, QStringLiteral("M")), 692);
    EXPECT_EQ(Tqvdbversion::checkEntryVersion(250, QStringLiteral("M")), 250);   // never skips steps
    EXPECT_EQ(Tqvdbversion::checkEntryVersion(0, QStringLiteral("M")), 0);
}

TEST(UpgradeChain, CheckModeRecreatesWhatTheStepsAfter692Add)
{
    qvtest::TempCompany company;
    UpgradeState st;
    qvtest::ScriptedDialogsGuard dialogs;
    HookCounter hooks;
    // A column of the step of 836 and one of 692 itself (which the check mode does not run).
    company.db().exec(QStringLiteral("ALTER TABLE QVCOTOTS DROP C7ZWGNSSAI"));
    company.db().exec(QStringLiteral("ALTER TABLE QVYTDALLOW DROP Y1TYPE"));
    company.db().commit();
    st.dbcheckmode = QStringLiteral("M");
    Tqvdbversion v(company.db(), st);
    EXPECT_EQ(qv::runVersionCheck(v), qv::upgrade::kCurrentVersion);
    if (!company.db().isOpen()) company.db().open();
    auto has = [&](const char* t, const char* c) {
        return company.db()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND "
                                          "RDB$FIELD_NAME = ?"),
                           {QString::fromLatin1(t), QString::fromLatin1(c)})
                   .toInt()
               > 0;
    };
    EXPECT_TRUE(has("QVCOTOTS", "C7ZWGNSSAI"));
    EXPECT_FALSE(has("QVYTDALLOW", "Y1TYPE"));
    EXPECT_TRUE(v.memInfo().contains(QStringLiteral("Update DB version: 693")));
    EXPECT_FALSE(v.memInfo().contains(QStringLiteral("Update DB version: 692")));
}

TEST(UpgradeChain, DatabaseAtTheCurrentVersionRunsNoStep)
{
    qvtest::TempCompany company;
    UpgradeState st;
    company.db().exec(QStringLiteral("UPDATE DBVER SET DBVER_DATE = '01/01/2001'"));
    company.db().commit();
    Tqvdbversion v(company.db(), st);
    EXPECT_EQ(qv::runVersionCheck(v), qv::upgrade::kCurrentVersion);
    EXPECT_EQ(v.memInfo(), QStringList{QStringLiteral("memInfo")});
    if (!company.db().isOpen()) company.db().open();
    EXPECT_EQ(company.db().scalar(QStringLiteral("SELECT DBVER_DATE FROM DBVER")).toString(), QStringLiteral("01/01/2001"));
}

TEST(UpgradeChain, VersionsWithoutAStepArePassedOver)
{
    // A database at 102 enters at 103, which has no step: the chain runs the step of 104.
    // A database at 42 enters at 43: A1BIGRATE is added without a version and no rate copy runs.
    qvtest::TempCompany company;
    UpgradeState st;
    qvtest::ScriptedDialogsGuard dialogs;
    HookCounter hooks;
    Tqvdbversion v(company.db(), st);
    v.StoreVersion(102);
    v.UpdateDatabase(103);
    const QStringList& log = v.memInfo();
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[1], QStringLiteral("Update DB version: 102"));
    EXPECT_EQ(log[2], QStringLiteral("Update DB version: 104"));
    EXPECT_FALSE(log.contains(QStringLiteral("Update DB version: 103")));
    EXPECT_EQ(v.ReadVersion(), qv::upgrade::kCurrentVersion);

    Tqvdbversion w(company.db(), st);
    w.StoreVersion(42);
    company.db().exec(QStringLiteral("UPDATE QVALLOW SET A1BIGRATE = 5"));
    w.UpdateDatabase(43);
    EXPECT_EQ(st.convertbigrate, QStringLiteral("N"));
    EXPECT_EQ(st.showtaxtables, QStringLiteral("N"));
    EXPECT_EQ(hooks.taxTables, 0);
}
