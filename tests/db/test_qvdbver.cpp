// The upgrade driver: the version record, the expected-failure rule, the chain from a database
// that predates it, real failures that stop it, the check mode and the conversions.
#include "db/database.h"
#include "db/qvdbver.h"
#include "db/schema.h"
#include "db/upgradesteps.h"
#include "support/company.h"
#include "support/fixtures.h"
#include "platform/settings.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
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
    // Members are destroyed in reverse order, so the connection in db is gone before this
    // directory and the database file in it are removed. Keep dir declared ahead of db.
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<qv::Database> db;
    UpgradeState st;
    qvtest::ScriptedDialogsGuard dialogs;

    // Creates the file with just the listed tables, so a test decides what the chain finds or
    // misses; DBVER is there at the start only if it is listed. The state gets the same folder and
    // file as the connection, so a driver built on db and st works on one database.
    explicit UpgradeDb(const QStringList& tables)
    {
        file = qvtest::createDatabaseWithTables(dir.path(), tables);
        db = std::make_unique<qv::Database>(qvtest::uniqueConnectionName(QStringLiteral("upgrade")));
        db->setDatabaseName(file);
        db->open();
        st.dbfolder = dir.path();
        st.dbfile = file;
    }
    // Reads the record with plain SQL instead of ReadVersion, which keeps the check independent of
    // the code under test. The connection may be closed after a run, hence the reopening. MAX
    // hides surplus rows, so tests that care about a single row also ask dbverRows(). An empty
    // table gives NULL, which toInt turns into 0.
    int stored()
    {
        if (!db->isOpen()) db->open();
        return db->scalar(QStringLiteral("SELECT MAX(DBVER_VERSION) FROM DBVER")).toInt();
    }
    // Unlike stored(), this does not reopen the connection, so call it while the connection is
    // known to be open, for example right after stored().
    int dbverRows() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM DBVER")).toInt(); }
    // Firebird keeps unquoted names in upper case in its system tables, so both names are raised
    // before they are compared. A missing table counts 0 rows and reads the same as a missing
    // column.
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

// The list is taken by value, so the caller's list keeps the table. A name that is not in the list
// changes nothing and raises no error.
QStringList without(QStringList l, const QString& t)
{
    l.removeAll(t);
    return l;
}

// Counts the calls of the screen hooks for the life of the object.
struct ScreenHookCounter {
    // The hooks are global and their lambdas hold this object's address, so the counter must stay
    // in place and outlive the run it counts. Copying it would leave the hooks counting in the
    // first object.
    int taxTables = 0;
    int payGenerated = 0;
    ScreenHookCounter()
    {
        qv::upgradeHooks().openTaxTables = [this] { ++taxTables; };
        qv::upgradeHooks().savePayGeneratedFlag = [this] { ++payGenerated; };
    }
    // Puts back default hooks, not the ones that were set before, so two counters must not
    // overlap: the end of the inner one would also disconnect the outer one. Without this reset a
    // later test would call into a dead object.
    ~ScreenHookCounter() { qv::upgradeHooks() = qv::UpgradeHooks{}; }
};

} // namespace

// ---- the chain from a database that predates it ----------------------------------------------

TEST(UpgradeChain, BringsTheTablesOfACreatedDatabaseToTheWholeSchema)
{
    // No version is stored for this database beforehand, so the run begins at the first step and
    // passes through the whole chain.
    UpgradeDb u(before());
    ScreenHookCounter hooks;
    Tqvdbversion v(*u.db, u.st);
    QElapsedTimer timer;
    timer.start();
    const int version = qv::runVersionCheck(v);
    std::printf("[ info ] chain 0 -> %d took %lld ms\n", version, static_cast<long long>(timer.elapsed()));

    // The returned version and the stored one are compared separately, since a run could report
    // the end of the chain without having recorded it. The row count then shows that storing a
    // version at step after step replaced the record instead of piling up rows.
    EXPECT_EQ(version, qv::upgrade::kCurrentVersion);
    EXPECT_EQ(u.stored(), qv::upgrade::kCurrentVersion);
    EXPECT_EQ(u.dbverRows(), 1);
    // Every table and column of the schema is there.
    QStringList missing;
    // Gaps are collected instead of asserted one by one, so a single failure message names them
    // all. A missing table is listed once by its own name and its columns are skipped.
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
    // The log opens with this heading line, so entries about versions start at index 1. The tests
    // that read the log by position rely on that.
    EXPECT_EQ(v.memInfo().first(), QStringLiteral("memInfo"));
}

// Calls UpdateDatabase(1) directly because runVersionCheck would run no step on a database that is
// already current. Every creation and column statement then meets its own result, and the one
// QVFMASTER row shows that no table was dropped and made anew on the way.
TEST(UpgradeChain, RunTwiceChangesNothingAndGoesOn)
{
    qvtest::TempCompany company;   // the whole schema at the current version
    UpgradeState st;
    qvtest::ScriptedDialogsGuard dialogs;
    ScreenHookCounter hooks;
    company.db().exec(QStringLiteral("INSERT INTO QVFMASTER (A8COMP, A8ALPHA, A8SEQ, A8NAME) VALUES ('ABC', 'SMITH', 1, 'Smith')"));
    company.db().commit();
    Tqvdbversion v(company.db(), st);
    v.UpdateDatabase(1);
    EXPECT_EQ(v.ReadVersion(), qv::upgrade::kCurrentVersion);
    if (!company.db().isOpen()) company.db().open();
    EXPECT_EQ(company.db().scalar(QStringLiteral("SELECT COUNT(*) FROM QVFMASTER")).toInt(), 1);
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error).size(), 0);
}

namespace {

// The statements of the chain that add a column, by table and column: "TYPE" as the statement writes it.
QHash<QString, QHash<QString, QString>> columnsTheChainAdds()
{
    // The captures are table, column and the rest of the line as the type. For "ALTER TABLE
    // QVCONTROL  ADD C6SEM VARCHAR(1)" they are QVCONTROL, C6SEM and VARCHAR(1); the double space
    // is absorbed by the pattern.
    static const QRegularExpression add(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(\\w+)\\s+(.+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    // The order of this list matters, because the loop below lets a later statement replace what
    // an earlier one set. The column sets come first, then the steps up to 330, then those from
    // 331, so a change of type is met after the statement that added its column.
    QStringList statements = qv::upgrade::columnSetStatements();
    // Only plain SQL actions carry a statement in their text, so the other kinds of action are
    // passed over.
    auto scan = [&](const qv::upgrade::Action* a, int n) {
        for (int i = 0; i < n; ++i)
            if (a[i].act == qv::upgrade::Act::Sql) statements << QString::fromLatin1(a[i].text);
    };
    scan(qv::upgrade::kStepsTo330, qv::upgrade::kStepsTo330Count);
    scan(qv::upgrade::kStepsFrom331, qv::upgrade::kStepsFrom331Count);
    // A later change of type (ALTER COLUMN ... TYPE) gives the column its final type.
    static const QRegularExpression retype(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ALTER\\s+COLUMN\\s+(\\w+)\\s+TYPE\\s+(.+)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QHash<QString, QString>> out;
    for (const QString& st : statements) {
        const auto r = retype.match(st);
        if (r.hasMatch()) {
            auto& cols = out[r.captured(1).toUpper()];
            // A change of type counts only for a column that an earlier statement added. Recording
            // it for any other column would mark an original column as added by the chain, and the
            // old layout built from this map would then lack it.
            if (cols.contains(r.captured(2).toUpper())) cols[r.captured(2).toUpper()] = r.captured(3).simplified().toUpper();
            continue;
        }
        const auto m = add.match(st);
        // "ADD CONSTRAINT QVX1 PRIMARY KEY (...)" fits the pattern too and would be read as a
        // column named CONSTRAINT of type "QVX1 PRIMARY KEY (...)", so it is turned away here.
        if (!m.hasMatch() || m.captured(2).compare(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive) == 0) continue;
        // Blanks are collapsed and letters raised so that the type can be compared as text with
        // what columnType() returns.
        out[m.captured(1).toUpper()][m.captured(2).toUpper()] = m.captured(3).simplified().toUpper();
    }
    return out;
}

// The type of a column as the database describes it, written as a statement writes it.
QString columnType(qv::Database& db, const QString& table, const QString& column)
{
    // The type belongs to the field source, not to the column itself, hence the join. The subquery
    // gives the upper bound of an array column and NULL for a plain one, so an INTEGER column with
    // bound 12 comes out as "INTEGER [12]". The names are bound as given and must already be in
    // upper case.
    QSqlQuery q = db.exec(QStringLiteral("SELECT f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH, "
                                         "(SELECT MAX(d.RDB$UPPER_BOUND) FROM RDB$FIELD_DIMENSIONS d "
                                         " WHERE d.RDB$FIELD_NAME = f.RDB$FIELD_NAME) "
                                         "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                         "WHERE rf.RDB$RELATION_NAME = ? AND rf.RDB$FIELD_NAME = ?"),
                          {table, column});
    // An empty string means that the table or the column does not exist; the callers use it as
    // their test for presence.
    if (!q.next()) return QString();
    QString t;
    switch (q.value(0).toInt()) {
    // The length is counted in characters, as a statement declares it, and not in bytes, which
    // would differ under a multi-byte character set.
    case 14: t = QStringLiteral("CHAR(%1)").arg(q.value(1).toInt()); break;
    case 37: t = QStringLiteral("VARCHAR(%1)").arg(q.value(1).toInt()); break;
    case 7: t = QStringLiteral("SMALLINT"); break;
    case 8: t = QStringLiteral("INTEGER"); break;
    case 10: t = QStringLiteral("FLOAT"); break;
    case 27: t = QStringLiteral("DOUBLE PRECISION"); break;
    // A code without a name here still gives a distinct text, such as "type 16", so it shows up in
    // a mismatch message instead of passing as equal.
    default: t = QStringLiteral("type %1").arg(q.value(0).toInt()); break;
    }
    if (!q.value(2).isNull()) t += QStringLiteral(" [%1]").arg(q.value(2).toInt());
    return t;
}

} // namespace

// Derives an old layout from today's schema by leaving out what the chain adds, then runs the
// chain in two legs and compares the types it produced. The chain test on the created tables
// cannot show this, because there the columns exist from the start and the statements that add
// them fail as expected.
TEST(UpgradeChain, BringsTheOldLayoutOfTheFirstTablesToTheSchemaWithTheTypesOfTheSteps)
{
    // The tables that predate the chain, without the columns that its statements add.
    const auto added = columnsTheChainAdds();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.fdb"));
    qv::Database::createDatabaseFile(file, qv::dbAdminUser(), qv::dbAdminPassword());
    qv::Database db(qvtest::uniqueConnectionName(QStringLiteral("old")));
    db.setDatabaseName(file);
    db.open();
    for (const QString& name : before()) {
        const qv::schema::TableDef& t = qv::schema::table(name);
        QStringList parts;
        // Key columns stay even when a statement adds them, because the PRIMARY KEY clause below
        // names them and the table could not be created without them.
        for (const auto& c : t.cols())
            if (c.keyPosition > 0 || !added.value(name).contains(QString::fromLatin1(c.name)))
                parts << qv::schema::columnSql(c);
        parts << QStringLiteral("PRIMARY KEY (") + t.primaryKey().join(QStringLiteral(", ")) + QLatin1Char(')');
        db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, parts.join(QStringLiteral(", "))));
    }
    db.commit();
    UpgradeState st;
    qvtest::ScriptedDialogsGuard dialogs;
    ScreenHookCounter hooks;
    Tqvdbversion v(db, st);
    QElapsedTimer timer;
    timer.start();
    // First to 330 ...
    v.CreateVersionTable();
    // Caps the chain so that the layout can be looked at before the steps from 331 on change it.
    // This leg calls UpdateDatabase itself instead of going through runVersionCheck, which is why
    // the version table is made by hand just above.
    v.setLastStep(330);
    v.UpdateDatabase(1);
    std::printf("[ info ] chain 0 -> 330 over the old layout took %lld ms\n", static_cast<long long>(timer.elapsed()));
    EXPECT_EQ(v.ReadVersion(), 330);
    // Built on columnType(), whose empty result means absent. It does no change of case, so the
    // names are written in capitals.
    auto hasColumn = [&](const char* t, const char* c) { return !columnType(db, QLatin1String(t), QLatin1String(c)).isEmpty(); };
    EXPECT_TRUE(hasColumn("QVMASTER", "M1NONEMPCELL"));   // 330
    EXPECT_TRUE(hasColumn("QVTIME", "T5IDATE"));          // 319
    EXPECT_FALSE(hasColumn("QVTIME", "T5ADATE"));         // 318, dropped at 319
    EXPECT_FALSE(hasColumn("QVTIME", "T5REFER"));
    EXPECT_TRUE(db.tableExists(QStringLiteral("QVLOCATION")));   // 325
    EXPECT_FALSE(db.tableExists(QStringLiteral("QVLOGIT")));     // 331
    EXPECT_FALSE(db.tableExists(QStringLiteral("QVXYTDALLOW")));   // 68, dropped at 250
    EXPECT_EQ(hooks.taxTables, 1);
    // ... then on to the current version.
    v.setLastStep(qv::upgrade::kCurrentVersion);
    EXPECT_EQ(qv::runVersionCheck(v), qv::upgrade::kCurrentVersion);
    std::printf("[ info ] chain 0 -> 836 over the old layout took %lld ms\n", static_cast<long long>(timer.elapsed()));
    if (!db.isOpen()) db.open();
    QStringList wrong;
    for (const qv::schema::TableDef& t : qv::schema::tables()) {
        const QString table = QString::fromLatin1(t.name);
        for (const auto& c : t.cols()) {
            const QString column = QString::fromLatin1(c.name);
            const QString have = columnType(db, table, column);
            if (have.isEmpty()) {
                wrong << table + QLatin1Char('.') + column + QStringLiteral(" missing");
                continue;
            }
            // The result is empty for a column that no collected statement adds, such as an
            // original column or one made with its table. Such a column is only checked for being
            // there, since the map holds no type to compare with.
            QString want = added.value(table).value(column);
            if (want == QLatin1String("FLOAT")) want = QStringLiteral("DOUBLE PRECISION");   // widened at 844
            // Columns whose schema type is "floating" are left out of the comparison of types,
            // though their absence has already been reported above.
            if (!want.isEmpty() && QString::fromLatin1(c.type) != QLatin1String("floating") && have != want)
                wrong << QStringLiteral("%1.%2 is %3, the chain adds %4").arg(table, column, have, want);
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
    // Still one after the second leg: the steps after 330 ask for no further tax screen.
    EXPECT_EQ(hooks.taxTables, 1);
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty());
}

// ---- the expected-failure rule ------------------------------------------------------------------

TEST(UpgradeStatements, ExpectedFailuresSetStepokAndLeaveTheVersion)
{
    UpgradeDb u({QStringLiteral("QVCOMPANY"), QStringLiteral("DBVER")});
    Tqvdbversion v(*u.db, u.st);
    // A starting version that no case below passes on. The cases run with version 0, which stores
    // nothing, so any value other than 7 afterwards would mean that a statement touched the
    // record.
    v.StoreVersion(7);
    v.Reconnect();
    // The cases depend on their order: the first adds C2NEWCOL, the second finds it there and the
    // last drops it again. The flag is the expected return value, and it also decides whether
    // stepok must be "Y" or "N".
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
            // Version 6 is passed on purpose. It may be stored only after a success, so the record
            // has to read 5 after each of these failures.
            v.RunStatement(QString::fromLatin1(sql), 6);
            // ADD_FAILURE records the missing exception and lets the loop go on, so the remaining
            // statements are still tried.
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
    // Zero stands for a database without a version record. It is the answer for a missing table
    // here and for an empty one further down, so a caller can start at the first step in both
    // cases.
    EXPECT_EQ(v.ReadVersion(), 0);
    v.CreateVersionTable();
    // Creating the table also puts in a row with version 1.
    EXPECT_EQ(v.ReadVersion(), 1);
    // Leaves two rows, 1 and 3, so that storing 12 has to replace both: one row must remain, and
    // it must read 12.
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
    // Only QVCONTROL is left out, so the steps before 9 can complete and the failure falls in the
    // middle of the chain. The assertion above guards the set-up: removing a name that is not in
    // the list would pass unnoticed.
    UpgradeDb u(without(before(), QStringLiteral("QVCONTROL")));
    ScreenHookCounter hooks;
    Tqvdbversion v(*u.db, u.st);
    try {
        qv::runVersionCheck(v);
        FAIL() << "the chain did not stop";
    } catch (const UpgradeError& e) {
        EXPECT_EQ(e.step(), 9);
        // The text is compared exactly as the step holds it, including the two blanks before ADD.
        EXPECT_EQ(e.statement(), QStringLiteral("ALTER TABLE QVCONTROL  ADD C6SEM VARCHAR(1)"));
    }
    // The step stores 9 before the failing statement, yet the record must read 8 afterwards. If 9
    // stayed, the next run would enter at 10 and C6SEM would never be added.
    EXPECT_EQ(u.stored(), 8);
    EXPECT_EQ(u.dbverRows(), 1);
    // The failure reaches the user as one message and the caller as an exception. The message has
    // to name the step, the statement and the version the database keeps.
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
    // Drops the message of the first run, so that the last assertion speaks for the second run
    // alone.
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
    // Holds whether DBVER is missing or empty, as both read 0. The next check therefore starts
    // again with the first step.
    EXPECT_EQ(v.ReadVersion(), 0);
}

// ---- entry groups and the check mode --------------------------------------------------------------

TEST(UpgradeChain, EntryGroups)
{
    struct Case {
        int entry, step;
    };
    // Each pair is the entry asked for and the step where the chain is joined. Some entries move
    // forward, as 78 to 80 or 125 to 131, while 82 goes back to 81 and 782 to 781, so the step of
    // the lower number runs again. Steps that hold their own number, such as 80 and 836, map to
    // themselves.
    const Case cases[] = {{1, 1},     {78, 80},   {80, 80},   {81, 81},   {82, 81},   {85, 86},   {88, 89},
                          {93, 94},   {103, 103}, {118, 119}, {125, 131}, {131, 131}, {187, 188}, {228, 229},
                          {300, 301}, {782, 781}, {836, 836}};
    for (const Case& c : cases) EXPECT_EQ(Tqvdbversion::entryStep(c.entry), c.step) << c.entry;
}

TEST(UpgradeChain, CheckModeGoesOnFrom692AtMost)
{
    EXPECT_EQ(Tqvdbversion::checkEntryVersion(836, QStringLiteral("N")), 836);
    // In mode "M" the result is the lower of the stored version and 692: 836 and 700 both give
    // 692, while 250 stays 250. A current database thus repeats its later steps and an older one
    // still goes through everything it lacks.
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
    ScreenHookCounter hooks;
    // A column of the step of 836 and one of 692 itself (which the check mode does not run).
    company.db().exec(QStringLiteral("ALTER TABLE QVCOTOTS DROP C7ZWGNSSAI"));
    company.db().exec(QStringLiteral("ALTER TABLE QVYTDALLOW DROP Y1TYPE"));
    company.db().commit();
    // Must be set before the check runs. In the ordinary mode a database at the current version
    // runs no step, and the dropped column would stay missing.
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
    // The column of step 692 stays missing, which shows that the repeat begins after 692 and not
    // with it. The two log checks below confirm the same border from the versions stored.
    EXPECT_FALSE(has("QVYTDALLOW", "Y1TYPE"));
    EXPECT_TRUE(v.memInfo().contains(QStringLiteral("Update DB version: 693")));
    EXPECT_FALSE(v.memInfo().contains(QStringLiteral("Update DB version: 692")));
}

TEST(UpgradeChain, DatabaseAtTheCurrentVersionRunsNoStep)
{
    qvtest::TempCompany company;
    UpgradeState st;
    // Plants a date no run would write today, so that a rewritten version row can be told from an
    // untouched one even when the version number is the same.
    company.db().exec(QStringLiteral("UPDATE DBVER SET DBVER_DATE = '01/01/2001'"));
    company.db().commit();
    Tqvdbversion v(company.db(), st);
    EXPECT_EQ(qv::runVersionCheck(v), qv::upgrade::kCurrentVersion);
    // Nothing but the heading is in the log, so no version was stored during the check.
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
    ScreenHookCounter hooks;
    Tqvdbversion v(company.db(), st);
    v.StoreVersion(102);
    v.UpdateDatabase(103);
    const QStringList& log = v.memInfo();
    // Stops the test before indexes 1 and 2 are read from a log that is too short. Index 0 is the
    // heading, index 1 comes from the StoreVersion(102) call above, and index 2 is the first
    // version that the chain itself stored.
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[1], QStringLiteral("Update DB version: 102"));
    EXPECT_EQ(log[2], QStringLiteral("Update DB version: 104"));
    EXPECT_FALSE(log.contains(QStringLiteral("Update DB version: 103")));
    EXPECT_EQ(v.ReadVersion(), qv::upgrade::kCurrentVersion);

    // A second driver starts with a log of its own but shares the state, so the flags checked
    // below are those left after both runs.
    Tqvdbversion w(company.db(), st);
    w.StoreVersion(42);
    company.db().exec(QStringLiteral("UPDATE QVALLOW SET A1BIGRATE = 5"));
    w.UpdateDatabase(43);
    EXPECT_EQ(st.convertbigrate, QStringLiteral("N"));
    EXPECT_EQ(st.showtaxtables, QStringLiteral("N"));
    // The tax screen is asked for at 19 and 29. Both runs enter beyond these steps, at 103 and 43,
    // so the hook is not called.
    EXPECT_EQ(hooks.taxTables, 0);
}

// ---- conversions and table creation --------------------------------------------------------------

TEST(UpgradeConversions, IndustryCouncilRowsMoveIntoTheirOwnColumns)
{
    UpgradeDb u({QStringLiteral("QVNEC")});
    auto add = [&](const char* nec, const char* contact, const char* addr1, const char* addr2, QVariant amount, QVariant pcent) {
        u.db->exec(QStringLiteral("INSERT INTO QVNEC (N2NEC, N2CONTACT, N2ADDR1, N2ADDR2, N2AMOUNT, N2PCENT) VALUES (?, ?, ?, ?, ?, ?)"),
                   {QString::fromLatin1(nec), QString::fromLatin1(contact), QString::fromLatin1(addr1),
                    QString::fromLatin1(addr2), amount, pcent});
    };
    const QVariant null(QMetaType(QMetaType::Double));
    // N2ADDR2 holds either a letter or an amount. "C" and "F" become the flag itself with a
    // maximum salary of 0; any other content gives the flag "P" and is read as the maximum salary.
    add("A", "", "", "C", null, null);
    // Traced through: "Y" is the minimum wage flag, "N" the salary deduction flag and "125" the
    // union rate 1.25. The 3 percent of 2500 gives the maximum of 75.0. The amounts are not
    // rounded up: 12.345 becomes 12.34 and 1.2345 becomes 1.234.
    add("B", "YN 125", "3", "2500", 12.345, 1.2345);
    add("C", "NY 1. ", "", "F", 7.0, null);
    // The three places after the blank count as units, tenths and hundredths, and a character that
    // is no digit counts as 0. So "1.5" gives 1.05 and not 1.5, just as "1. " in the row before
    // gives 1.00.
    add("D", "NY 1.5", "", "", null, 2.0);
    // "abc" is neither a flag letter nor a number. The row is still converted, with "P" and a
    // maximum of 0, and the user is told, which the last assertion checks.
    add("E", "N", "", "abc", null, null);
    u.db->commit();
    Tqvdbversion v(*u.db, u.st);
    v.ConvertNecTable();

    // The members follow the order of the first nine columns of the query below, so a change to
    // one needs the same change to the other.
    struct Want {
        const char* nec;
        const char* flag;
        double maxsal, epcent, maxnec, fixed, cpcent, unionpcent;
        const char* useminwage;
        const char* dedsal;
    };
    const Want wants[] = {
        {"A", "C", 0, 0, 0, 0, 0, 1.00, "N", "N"},
        {"B", "P", 2500, 3.0, 75.0, 12.34, 1.234, 1.25, "Y", "N"},
        {"C", "F", 0, 0, 0, 7.0, 0, 1.00, "N", "Y"},
        {"D", "P", 0, 0, 0, 0, 2.0, 1.05, "N", "Y"},
        {"E", "P", 0, 0, 0, 0, 0, 1.00, "N", "N"},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.nec);
        QSqlQuery q = u.db->exec(QStringLiteral("SELECT N2FFLAG, N2MAXSAL, N2EPCENT, N2MAXNEC, N2FIXEDAMT, N2CPCENT, N2UNIONPCENT, "
                                                "N2USEMINWAGE, N2DEDSAL, N2ALLCOMPANY, N2CONTACT, N2ADDR1, N2ADDR2, N2AMOUNT, N2PCENT "
                                                "FROM QVNEC WHERE N2NEC = ?"),
                                 {QString::fromLatin1(w.nec)});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString().trimmed(), QString::fromLatin1(w.flag));
        EXPECT_NEAR(q.value(1).toDouble(), w.maxsal, 1e-9);
        EXPECT_NEAR(q.value(2).toDouble(), w.epcent, 1e-9);
        EXPECT_NEAR(q.value(3).toDouble(), w.maxnec, 1e-9);
        EXPECT_NEAR(q.value(4).toDouble(), w.fixed, 1e-9);
        EXPECT_NEAR(q.value(5).toDouble(), w.cpcent, 1e-6);
        EXPECT_NEAR(q.value(6).toDouble(), w.unionpcent, 1e-9);
        EXPECT_EQ(q.value(7).toString().trimmed(), QString::fromLatin1(w.useminwage));
        EXPECT_EQ(q.value(8).toString().trimmed(), QString::fromLatin1(w.dedsal));
        EXPECT_EQ(q.value(9).toString().trimmed(), QStringLiteral("N"));
        // The old columns must be emptied once their content has moved. NULL and blank both pass
        // here, as do NULL and 0 for the two amounts below.
        for (int i = 10; i <= 12; ++i) EXPECT_EQ(q.value(i).toString().trimmed(), QString());
        EXPECT_EQ(q.value(13).toDouble(), 0.0);
        EXPECT_EQ(q.value(14).toDouble(), 0.0);
    }
    EXPECT_TRUE(u.dialogs->saw(QStringLiteral("abcis an invalid amount ")));
}

TEST(UpgradeConversions, RatesAndMinimumsOfTheCompanyBeingUpgraded)
{
    UpgradeDb u({QStringLiteral("QVALLOW"), QStringLiteral("QVGRADE")});
    for (const char* comp : {"ABC", "XYZ"}) {
        u.db->exec(QStringLiteral("INSERT INTO QVALLOW (A1COMP, A1ALLOW, A1RATE) VALUES (?, 1, 2.5)"), {QString::fromLatin1(comp)});
        // A row without a rate, to show that the copy turns NULL into 0 instead of carrying it
        // over.
        u.db->exec(QStringLiteral("INSERT INTO QVALLOW (A1COMP, A1ALLOW, A1RATE) VALUES (?, 2, NULL)"), {QString::fromLatin1(comp)});
        u.db->exec(QStringLiteral("INSERT INTO QVGRADE (G1COMP, G1GRADE, G1MINWAGE) VALUES (?, 'G1', 1234.5678)"),
                   {QString::fromLatin1(comp)});
    }
    u.db->commit();
    // Limits the conversions to one company. Both companies hold the same rows, so the untouched
    // values of XYZ show that the filter works.
    u.st.c2comp = QStringLiteral("ABC");
    Tqvdbversion v(*u.db, u.st);
    v.ConvertBigRate();
    v.ConvertNewMinimum();
    auto value = [&](const char* sql, const char* comp) {
        return u.db->scalar(QString::fromLatin1(sql), {QString::fromLatin1(comp)});
    };
    EXPECT_DOUBLE_EQ(value("SELECT A1BIGRATE FROM QVALLOW WHERE A1COMP = ? AND A1ALLOW = 1", "ABC").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(value("SELECT A1BIGRATE FROM QVALLOW WHERE A1COMP = ? AND A1ALLOW = 2", "ABC").toDouble(), 0.0);
    EXPECT_FALSE(value("SELECT A1BIGRATE FROM QVALLOW WHERE A1COMP = ? AND A1ALLOW = 2", "ABC").isNull());
    EXPECT_NEAR(value("SELECT G1NEWMIN FROM QVGRADE WHERE G1COMP = ?", "ABC").toDouble(), 1234.5678, 1e-9);
    EXPECT_TRUE(value("SELECT A1BIGRATE FROM QVALLOW WHERE A1COMP = ? AND A1ALLOW = 1", "XYZ").isNull());
    EXPECT_TRUE(value("SELECT G1NEWMIN FROM QVGRADE WHERE G1COMP = ?", "XYZ").isNull());
    // Without a company every row is converted.
    u.st.c2comp.clear();
    v.ConvertBigRate();
    EXPECT_DOUBLE_EQ(value("SELECT A1BIGRATE FROM QVALLOW WHERE A1COMP = ? AND A1ALLOW = 1", "XYZ").toDouble(), 2.5);
}

TEST(UpgradeTables, CreationThatFindsTheTableShowsItsMessageAndKeepsTheRows)
{
    UpgradeDb u({QStringLiteral("DBVER")});
    Tqvdbversion v(*u.db, u.st);
    v.StoreVersion(230);
    v.CreateFMasterTable();
    EXPECT_TRUE(u.dialogs->texts().isEmpty());
    EXPECT_EQ(u.db->meta(QStringLiteral("QVFMASTER")).primaryKey,
              (QStringList{QStringLiteral("A8COMP"), QStringLiteral("A8ALPHA"), QStringLiteral("A8SEQ")}));
    u.db->exec(QStringLiteral("INSERT INTO QVFMASTER (A8COMP, A8ALPHA, A8SEQ) VALUES ('ABC', 'X', 1)"));
    u.db->commit();
    // The second creation finds the table. It must report that once and leave the row put in
    // above, which would be lost if the table were dropped and made again.
    v.CreateFMasterTable();
    EXPECT_EQ(u.dialogs->texts(), QStringList{QStringLiteral("QVFMASTER not created")});
    EXPECT_EQ(u.st.stepok, QStringLiteral("N"));   // the key statement went through RunStatement
    EXPECT_EQ(u.db->scalar(QStringLiteral("SELECT COUNT(*) FROM QVFMASTER")).toInt(), 1);

    // The overseas bank table tells only a Zimbabwe company that it is there already.
    v.CreateXbankTable();
    // Clears what the first creation may have shown, so that the silence checked next belongs to
    // the second call, made before a country is set.
    u.dialogs->clear();
    v.CreateXbankTable();
    EXPECT_TRUE(u.dialogs->texts().isEmpty());
    u.st.c2country = QStringLiteral("Zim");
    v.CreateXbankTable();
    EXPECT_EQ(u.dialogs->texts(), QStringList{QStringLiteral("unable to create Second bank")});

    // The work table is emptied of the company's lines whenever it is made.
    u.st.c2comp = QStringLiteral("ABC");
    v.CreateTempTable();
    u.db->exec(QStringLiteral("INSERT INTO QVTEMP (T4COMP, T4NUMBER, T4SEQ) VALUES ('ABC', '00001', 1)"));
    u.db->exec(QStringLiteral("INSERT INTO QVTEMP (T4COMP, T4NUMBER, T4SEQ) VALUES ('XYZ', '00001', 1)"));
    u.db->commit();
    u.dialogs->clear();
    // The table is already there, so this call shows its message, and it still deletes the lines
    // of the company in c2comp. Of the two rows only the one of XYZ may remain.
    v.CreateTempTable();
    EXPECT_EQ(u.dialogs->texts(), QStringList{QStringLiteral("QVTEMP except 1")});
    EXPECT_EQ(u.db->scalar(QStringLiteral("SELECT COUNT(*) FROM QVTEMP")).toInt(), 1);
    EXPECT_EQ(u.db->scalar(QStringLiteral("SELECT T4COMP FROM QVTEMP")).toString().trimmed(), QStringLiteral("XYZ"));
}

TEST(UpgradeTables, ColumnSetRunTwiceChangesNothing)
{
    UpgradeDb u({QStringLiteral("DBVER"), QStringLiteral("QVGRADE")});
    Tqvdbversion v(*u.db, u.st);
    v.StoreVersion(39);
    v.Reconnect();
    v.AddGradeColumns();   // the table has them from its creation
    EXPECT_EQ(u.st.stepok, QStringLiteral("N"));
    // The dropped column is the one that the last statement of the set adds. That matters because
    // stepok keeps only the latest result: with an earlier column missing, the set would add it
    // and still end on "N".
    u.db->exec(QStringLiteral("ALTER TABLE QVGRADE DROP G1BALLOW5"));
    u.db->commit();
    v.AddGradeColumns();
    EXPECT_EQ(u.st.stepok, QStringLiteral("Y"));   // the last one was missing
    EXPECT_TRUE(u.hasColumn(QStringLiteral("QVGRADE"), QStringLiteral("G1BALLOW5")));
    // The column set carries no version of its own, so the record keeps 39 whether or not a column
    // was added.
    EXPECT_EQ(u.stored(), 39);
}
