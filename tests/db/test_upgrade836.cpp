// The upgrade chain against the schema: a database brought up by the chain must have exactly the
// tables, columns, types and keys of a database created new at the current version. Both sides are
// read back from the database's own system tables.
#include "db/qvdbver.h"
#include "db/schema.h"
#include "db/upgradefinish.h"
#include "db/upgradesteps.h"
#include "support/fixtures.h"
#include "upgradecompare.h"

#include <QDate>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using namespace upgradetest;

class Upgrade836 : public ::testing::Test {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    HookCounter hooks;
    qv::UpgradeState state;

    static const Snapshot& newDatabase() { return newDatabaseSnapshot(); }
};

TEST_F(Upgrade836, FromVersionZeroMatchesANewDatabase)
{
    qvtest::TempDatabase old(QStringLiteral("v0"));
    makeVersionZero(old.db());
    old.exec(QStringLiteral("INSERT INTO QVCOMPANY (C2COMP, C2NAME) VALUES ('ABC', 'Abc Farming')"));
    // Rows for the conversions that the steps of 39 and 42 request after the chain.
    for (const char* comp : {"ABC", "XYZ"}) {
        old.exec(QStringLiteral("INSERT INTO QVALLOW (A1COMP, A1ALLOW, A1RATE) VALUES ('%1', 7, 2.75)").arg(QLatin1String(comp)));
        old.exec(QStringLiteral("INSERT INTO QVGRADE (G1COMP, G1GRADE, G1MINWAGE) VALUES ('%1', 'A1', 1234.5678)").arg(QLatin1String(comp)));
    }
    old.db().commit();

    EXPECT_EQ(qv::checkDatabaseVersion(old.db(), state), kCurrent);

    const QStringList diff = differences(snapshot(old.db()), newDatabase());
    EXPECT_TRUE(diff.isEmpty()) << diff.size() << " differences:\n" << diff.join('\n').toStdString();
    const QVariantList rows = dbverRows(old.db());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toStringList().value(0), QString::number(kCurrent));
    // The chain ends once, through FinishUpgrade, and passes the step of 430 once.
    EXPECT_EQ(hooks.payGenerated, 1);
    EXPECT_EQ(hooks.readCompany, 1);
    // The one message of a whole chain: the second creation of QVFMASTER (versions 105 and 233).
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("QVFMASTER not created")});
    EXPECT_EQ(old.db().scalar(QStringLiteral("SELECT C2NAME FROM QVCOMPANY WHERE C2COMP = 'ABC'")).toString().trimmed(),
              QStringLiteral("Abc Farming"));
    // After the chain: the two conversions over every row (no company chosen yet), then the tax tables once.
    EXPECT_EQ(old.db().scalar(QStringLiteral("SELECT COUNT(*) FROM QVALLOW WHERE A1BIGRATE = 2.75")).toInt(), 2);
    EXPECT_EQ(old.db().scalar(QStringLiteral("SELECT COUNT(*) FROM QVGRADE WHERE G1NEWMIN = 1234.5678")).toInt(), 2);
    EXPECT_EQ(hooks.taxTables, 1);
}

TEST_F(Upgrade836, ADatabaseAtTheCurrentVersionIsLeftAsItIs)
{
    qvtest::TempDatabase cur(QStringLiteral("v836"));
    qv::createCompanySchema(cur.db());
    qv::storeSchemaVersion(cur.db(), kCurrent, QDate(2001, 2, 3));
    const Snapshot before = snapshot(cur.db());

    EXPECT_EQ(qv::checkDatabaseVersion(cur.db(), state), kCurrent);

    EXPECT_TRUE(differences(snapshot(cur.db()), before).isEmpty());
    const QVariantList rows = dbverRows(cur.db());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toStringList(), (QStringList{QString::number(kCurrent), QStringLiteral("03/02/2001")}));
    EXPECT_EQ(hooks.payGenerated, 0);
    EXPECT_TRUE(cur.db().isOpen());
}

// A database at 500: the full schema without what the steps after 500 add (their columns and the
// tables their routines create). The chain runs 501 to 836 and ends at the current schema.
TEST_F(Upgrade836, FromVersion500ReachesTheCurrentSchema)
{
    qvtest::TempDatabase old(QStringLiteral("v500"));
    Database& db = old.db();
    const auto added = columnsAddedBySteps(501);
    const QSet<QString> laterTables{QStringLiteral("QVQPMASTER"), QStringLiteral("QVUSAGE"), QStringLiteral("QVUSERS"),
                                    QStringLiteral("QVZIMRATAX")};
    for (const QString& name : qv::schema::allTableNames())
        if (!laterTables.contains(name)) createTableWithout(db, qv::schema::table(name), added.value(name));
    qv::storeSchemaVersion(db, 500);
    old.exec(QStringLiteral("INSERT INTO QVMASTER (M1COMP, M1NUMBER, M1NAME) VALUES ('ABC', '00001', 'Moyo')"));
    db.commit();

    EXPECT_EQ(qv::checkDatabaseVersion(db, state), kCurrent);

    const QStringList diff = differences(snapshot(db), newDatabase());
    EXPECT_TRUE(diff.isEmpty()) << diff.join('\n').toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT M1NAME FROM QVMASTER WHERE M1NUMBER = '00001'")).toString().trimmed(),
              QStringLiteral("Moyo"));
    EXPECT_EQ(hooks.payGenerated, 1);
    EXPECT_EQ(hooks.readCompany, 0);   // 430 lies before the entry
}

// The check mode runs the steps after 692 again: a column that a failed step left out comes back,
// nothing else changes, and the archive tables (re-created only before 692) keep their rows.
TEST_F(Upgrade836, CheckModeRestoresAMissingColumnAndChangesNothingElse)
{
    qvtest::TempDatabase cur(QStringLiteral("check"));
    Database& db = cur.db();
    qv::createCompanySchema(db);
    cur.exec(QStringLiteral("ALTER TABLE QVTRAN DROP T1USDNSSAI"));
    cur.exec(QStringLiteral("INSERT INTO QVXYTDALLOW (X7COMP, X7NUMBER, X7TAXYEAR, X7PERIOD, X7SEQ, X7AMT) "
                            "VALUES ('ABC', '00001', 2024, 3, 1, 12.5)"));
    db.commit();
    state.dbcheckmode = QStringLiteral("M");

    EXPECT_EQ(qv::checkDatabaseVersion(db, state), kCurrent);

    const QStringList diff = differences(snapshot(db), newDatabase());
    EXPECT_TRUE(diff.isEmpty()) << diff.join('\n').toStdString();
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT X7AMT FROM QVXYTDALLOW")).toDouble(), 12.5);
    EXPECT_EQ(hooks.payGenerated, 1);
}

// Step 661 creates an archive table that is missing and leaves one that is there, rows and all.
TEST_F(Upgrade836, Step661CreatesOnlyTheMissingArchiveTable)
{
    qvtest::TempDatabase old(QStringLiteral("v660"));
    Database& db = old.db();
    qv::createCompanySchema(db);
    old.exec(QStringLiteral("DROP TABLE QVXYTDALLOW"));
    old.exec(QStringLiteral("INSERT INTO QVXYTDDEDN (X8COMP, X8NUMBER, X8TAXYEAR, X8PERIOD, X8SEQ, X8AMT) "
                            "VALUES ('ABC', '00001', 2024, 3, 1, 7.25)"));
    db.commit();
    qv::storeSchemaVersion(db, 660);

    EXPECT_EQ(qv::checkDatabaseVersion(db, state), kCurrent);

    EXPECT_TRUE(db.tableExists(QStringLiteral("QVXYTDALLOW")));
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT X8AMT FROM QVXYTDDEDN")).toDouble(), 7.25);
    const QStringList diff = differences(snapshot(db), newDatabase());
    EXPECT_TRUE(diff.isEmpty()) << diff.join('\n').toStdString();
}

// A database at 835 runs only the step of 836, our own steps and the end of the chain: 836 is
// stored once (its statements find their columns there) and FinishUpgrade runs once.
TEST_F(Upgrade836, From835OnlyTheLastStepsRun)
{
    qvtest::TempDatabase old(QStringLiteral("v835"));
    Database& db = old.db();
    qv::createCompanySchema(db);
    qv::storeSchemaVersion(db, 835);

    qv::Tqvdbversion v(db, state);
    EXPECT_EQ(qv::runVersionCheck(v), kCurrent);

    const QStringList log = v.memInfo();
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log.mid(0, 3), (QStringList{QStringLiteral("memInfo"), QStringLiteral("Update DB version: 836"),
                                         QStringLiteral("Update DB version: 837")}));
    EXPECT_EQ(hooks.payGenerated, 1);
}

// Our step 837 widens the password columns of an 836 database, keeping what they hold.
TEST_F(Upgrade836, Step837MakesRoomForHashedPasswords)
{
    qvtest::TempDatabase old(QStringLiteral("v836pw"));
    Database& db = old.db();
    qv::createCompanySchema(db);
    qvtest::recreateWithNarrowPasswords(db);   // QVCOMPANY and QVPARAM as they were at 836
    old.exec(QStringLiteral("INSERT INTO QVCOMPANY (C2COMP, C2PASSWORD) VALUES ('ABC', 'secret')"));
    db.commit();
    qv::storeSchemaVersion(db, 836);

    EXPECT_EQ(qv::checkDatabaseVersion(db, state), kCurrent);

    EXPECT_TRUE(differences(snapshot(db), newDatabase()).isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT C2PASSWORD FROM QVCOMPANY")).toString().trimmed(), QStringLiteral("secret"));
}

// Our step 838 puts the currency into QVBTRANSFER's key: rows without a currency become local
// ones, and afterwards the US$ and the local transfer of one account are two rows.
TEST_F(Upgrade836, Step838KeysTheTransfersByCurrency)
{
    qvtest::TempDatabase old(QStringLiteral("v837tr"));
    Database& db = old.db();
    qv::createCompanySchema(db);
    // QVBTRANSFER as it was at 837: the currency nullable and outside the key.
    old.exec(QStringLiteral("DROP TABLE QVBTRANSFER"));
    db.commit();
    QStringList parts;
    for (const auto& c : qv::schema::table(QStringLiteral("QVBTRANSFER")).cols())
        parts << (QLatin1String(c.name) == QLatin1String("B7NST") ? QStringLiteral("B7NST CHAR(1)") : qv::schema::columnSql(c));
    parts << QStringLiteral("PRIMARY KEY (B7COMP, B7NUMBER, B7BANK, B7BRANCH, B7ACNT)");
    old.exec(QStringLiteral("CREATE TABLE QVBTRANSFER (%1)").arg(parts.join(QStringLiteral(", "))));
    db.commit();
    // Rows of the table as version 837 held them, before the step: no run of this version writes
    // that table's old form. One without a currency ...
    old.exec(QStringLiteral("INSERT INTO QVBTRANSFER (B7COMP, B7NUMBER, B7BANK, B7BRANCH, B7ACNT, B7NET) "
                            "VALUES ('ABC', '00001', 1, 2, '123', 100.25)"));
    // ... one in US$ ...
    old.exec(QStringLiteral("INSERT INTO QVBTRANSFER (B7COMP, B7NUMBER, B7BANK, B7BRANCH, B7ACNT, B7NET, B7NST) "
                            "VALUES ('ABC', '00002', 1, 2, '456', 50.5, 'Y')"));
    // ... and one with a blank currency.
    old.exec(QStringLiteral("INSERT INTO QVBTRANSFER (B7COMP, B7NUMBER, B7BANK, B7BRANCH, B7ACNT, B7NET, B7NST) "
                            "VALUES ('ABC', '00003', 1, 2, '789', 7, ' ')"));
    db.commit();
    qv::storeSchemaVersion(db, 837);

    EXPECT_EQ(qv::checkDatabaseVersion(db, state), kCurrent);

    const QStringList diff = differences(snapshot(db), newDatabase());
    EXPECT_TRUE(diff.isEmpty()) << diff.join('\n').toStdString();
    QSqlQuery q = db.exec(QStringLiteral("SELECT B7NUMBER, B7NST, B7NET FROM QVBTRANSFER ORDER BY B7NUMBER"));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed() + QLatin1Char(' ') +
                    QString::number(q.value(2).toDouble());
    EXPECT_EQ(rows, (QStringList{QStringLiteral("00001 N 100.25"), QStringLiteral("00002 Y 50.5"), QStringLiteral("00003 N 7")}));
    // The US$ transfer of the first employee into the same account is a row of its own.
    old.exec(QStringLiteral("INSERT INTO QVBTRANSFER (B7COMP, B7NUMBER, B7BANK, B7BRANCH, B7ACNT, B7NET, B7NST) "
                            "VALUES ('ABC', '00001', 1, 2, '123', 20, 'Y')"));
    db.commit();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM QVBTRANSFER WHERE B7NUMBER = '00001'")).toInt(), 2);

    // Run again over a table already keyed so: nothing changes.
    qv::storeSchemaVersion(db, 837);
    EXPECT_EQ(qv::checkDatabaseVersion(db, state), kCurrent);
    EXPECT_TRUE(differences(snapshot(db), newDatabase()).isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM QVBTRANSFER")).toInt(), 4);
}

// Our step 839 widens the category switch of an 838 database to two characters, keeping what it
// holds, so that up to 25 absent days can be stored.
TEST_F(Upgrade836, Step839WidensTheCategorySwitch)
{
    qvtest::TempDatabase old(QStringLiteral("v838cat"));
    Database& db = old.db();
    qv::createCompanySchema(db);
    // QVPARAM as it was at 838: the switch one character wide.
    old.exec(QStringLiteral("DROP TABLE QVPARAM"));
    db.commit();
    QString create = qv::schema::createTableSql(qv::schema::table(QStringLiteral("QVPARAM")));
    ASSERT_TRUE(create.contains(QStringLiteral("P7FLAG119 VARCHAR(2)")));
    old.exec(create.replace(QStringLiteral("P7FLAG119 VARCHAR(2)"), QStringLiteral("P7FLAG119 VARCHAR(1)")));
    db.commit();
    old.exec(QStringLiteral("INSERT INTO QVPARAM (P7COMP, P7FLAG119) VALUES ('ABC', '4')"));
    db.commit();
    qv::storeSchemaVersion(db, 838);

    EXPECT_EQ(qv::checkDatabaseVersion(db, state), kCurrent);

    const QStringList diff = differences(snapshot(db), newDatabase());
    EXPECT_TRUE(diff.isEmpty()) << diff.join('\n').toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT P7FLAG119 FROM QVPARAM")).toString().trimmed(), QStringLiteral("4"));
    old.exec(QStringLiteral("UPDATE QVPARAM SET P7FLAG119 = '25'"));
    db.commit();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT P7FLAG119 FROM QVPARAM")).toString().trimmed(), QStringLiteral("25"));
}

// Our step 840 gives the history row the savings paid back of its period, kept by the pay update
// for its reversal; the rows already there keep what they hold.
TEST_F(Upgrade836, Step840AddsTheSavingsPaidBackToTheHistoryRow)
{
    qvtest::TempDatabase old(QStringLiteral("v839tran"));
    Database& db = old.db();
    qv::createCompanySchema(db);
    old.exec(QStringLiteral("ALTER TABLE QVTRAN DROP T1TAKEON"));
    old.exec(QStringLiteral("ALTER TABLE QVSERVICE DROP S2PREVGRATUITY"));
    old.exec(QStringLiteral("ALTER TABLE QVSERVICE DROP S2PREVLONGSERVICE"));
    old.exec(QStringLiteral("ALTER TABLE QVTRAN DROP T1SAVEBACK"));
    db.commit();
    // A history row of the version 839 table (no take-on mark, no save-back column), which no run
    // of this version writes.
    old.exec(QStringLiteral("INSERT INTO QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1GROSS) VALUES ('ABC', '00001', 2024, 3, 12.5)"));
    db.commit();
    qv::storeSchemaVersion(db, 839);

    EXPECT_EQ(qv::checkDatabaseVersion(db, state), kCurrent);

    const QStringList diff = differences(snapshot(db), newDatabase());
    EXPECT_TRUE(diff.isEmpty()) << diff.join('\n').toStdString();
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT T1GROSS FROM QVTRAN")).toDouble(), 12.5);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT T1SAVEBACK FROM QVTRAN")).isNull());
}

// Our step 841 gives the history row the mark of the take-on that wrote a period 0 and the service
// row the employee's kept gratuity date and long-service mark; the rows already there keep what
// they hold and have no mark.
TEST_F(Upgrade836, Step841AddsTheTakeOnMarkAndTheKeptServiceValues)
{
    qvtest::TempDatabase old(QStringLiteral("v840tran"));
    Database& db = old.db();
    qv::createCompanySchema(db);
    old.exec(QStringLiteral("ALTER TABLE QVTRAN DROP T1TAKEON"));
    old.exec(QStringLiteral("ALTER TABLE QVSERVICE DROP S2PREVGRATUITY"));
    old.exec(QStringLiteral("ALTER TABLE QVSERVICE DROP S2PREVLONGSERVICE"));
    db.commit();
    // A period-0 history row of the version 840 table (no take-on mark), which no run of this
    // version writes.
    old.exec(QStringLiteral("INSERT INTO QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1GROSS) VALUES ('ABC', '00001', 2024, 0, 12.5)"));
    db.commit();
    qv::storeSchemaVersion(db, 840);

    EXPECT_EQ(qv::checkDatabaseVersion(db, state), kCurrent);

    const QStringList diff = differences(snapshot(db), newDatabase());
    EXPECT_TRUE(diff.isEmpty()) << diff.join('\n').toStdString();
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT T1GROSS FROM QVTRAN")).toDouble(), 12.5);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT T1TAKEON FROM QVTRAN")).isNull());
}

// The table of steps itself: every version from 331 to 836 is there in order, stores itself
// first, and calls only routines the chain knows; the last action ends the chain.
TEST(UpgradeSteps331, EveryStepIsThereInOrderAndCallsKnownRoutines)
{
    using namespace qv::upgrade;
    ASSERT_GT(kStepsFrom331Count, 0);
    int previous = 330;
    for (int i = 0; i < kStepsFrom331Count; ++i) {
        const Action& a = kStepsFrom331[i];
        if (a.version != previous) {
            ASSERT_EQ(a.version, previous + 1) << "action " << i;
            EXPECT_EQ(a.act, Act::Store) << "step " << a.version;
            EXPECT_EQ(a.arg, a.version);
            previous = a.version;
        }
        EXPECT_NE(a.act, Act::Next) << "step " << a.version << " passes over a version";
        if (a.act == Act::Call) {
            EXPECT_NE(findRoutine(QString::fromLatin1(a.text)), nullptr) << a.text;
        }
        if (a.act == Act::Sql) {
            EXPECT_EQ(a.arg, 0) << a.text;
        }
    }
    EXPECT_EQ(previous, kCurrentVersion);
    const Action& last = kStepsFrom331[kStepsFrom331Count - 1];
    EXPECT_EQ(last.version, kCurrentVersion);
    EXPECT_EQ(last.act, Act::Call);
    EXPECT_STREQ(last.text, "FinishUpgrade");
}

// Our step 842: a history row of a two-currency period posted with the local and US$ PAYE added
// together keeps the local PAYE, its take-home gets the US$ PAYE back; rows of one currency,
// period 0, rows already local and a row whose PAYE is not that sum are left as they are.
TEST_F(Upgrade836, Step842KeepsTheHistoryPayeOnTheLocalSide)
{
    qvtest::TempDatabase old(QStringLiteral("v841tran"));
    Database& db = old.db();
    qv::createCompanySchema(db);
    db.commit();
    const struct {
        const char* number;
        const char* mode;
        int period;
        double paye, rt, nst, takehome;
        double wantPaye, wantTakehome;
    } rows[] = {
        {"00001", "E", 3, 5200.96, 5132.75, 68.21, 24798.04, 5132.75, 24866.25},   // combined: restated
        {"00002", "C", 3, 110, 100, 10, 880, 100, 890},                            // percentage split too
        {"00003", "E", 3, 100, 100, 10, 890, 100, 890},                            // already local
        {"00004", "N", 3, 110, 100, 10, 880, 110, 880},                            // one currency
        {"00005", "E", 0, 110, 100, 10, 880, 110, 880},                            // take-on row
        {"00006", "E", 3, 150, 100, 10, 840, 150, 840},                            // not the sum: left
    };
    for (const auto& r : rows)
        // History rows as version 841 posted them (the local and US$ PAYE added together), which
        // the pay update of this version no longer writes: the step's input.
        db.exec(QStringLiteral("INSERT INTO QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1USENOSTRA, T1PAYE, T1RTPAYE, T1NSTPAYE, T1TAKEHOME) "
                               "VALUES ('ABC', ?, 2025, ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(r.number), r.period, QString::fromLatin1(r.mode), r.paye, r.rt, r.nst, r.takehome});
    db.commit();
    qv::storeSchemaVersion(db, 841);

    EXPECT_EQ(qv::checkDatabaseVersion(db, state), kCurrent);

    for (const auto& r : rows) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT T1PAYE, T1TAKEHOME, T1NSTPAYE FROM QVTRAN WHERE T1NUMBER = ?"), {QString::fromLatin1(r.number)});
        ASSERT_TRUE(q.next()) << r.number;
        EXPECT_NEAR(q.value(0).toDouble(), r.wantPaye, 0.001) << r.number;
        EXPECT_NEAR(q.value(1).toDouble(), r.wantTakehome, 0.001) << r.number;
        EXPECT_NEAR(q.value(2).toDouble(), r.nst, 0.001) << r.number;
    }
}

// Our step 844 turns the single-precision columns into double precision: the totals of QVPPT as
// they were at 843 keep what they hold, and a pay-point total above 131,072 keeps its cents.
TEST_F(Upgrade836, Step844KeepsTheCentsOfLargeAmounts)
{
    qvtest::TempDatabase old(QStringLiteral("v843ppt"));
    Database& db = old.db();
    qv::createCompanySchema(db);
    old.exec(QStringLiteral("DROP TABLE QVPPT"));
    db.commit();
    QString create = qv::schema::createTableSql(qv::schema::table(QStringLiteral("QVPPT")));
    for (const char* c : {"P1TOTAL1", "P1TOTAL2"}) {
        const QString col = QString::fromLatin1(c);
        ASSERT_TRUE(create.contains(col + QStringLiteral(" DOUBLE PRECISION")));
        create.replace(col + QStringLiteral(" DOUBLE PRECISION"), col + QStringLiteral(" FLOAT"));
    }
    old.exec(create);
    db.commit();
    old.exec(QStringLiteral("INSERT INTO QVPPT (P1COMP, P1PPT, P1TOTAL1, P1TOTAL2) VALUES ('ABC', '  1', 150050.01, 12.5)"));
    db.commit();
    // As it was: single precision, a cent off.
    EXPECT_NE(qRound64(db.scalar(QStringLiteral("SELECT P1TOTAL1 FROM QVPPT")).toDouble() * 100), 15005001);
    qv::storeSchemaVersion(db, 843);

    EXPECT_EQ(qv::checkDatabaseVersion(db, state), kCurrent);

    const QStringList diff = differences(snapshot(db), newDatabase());
    EXPECT_TRUE(diff.isEmpty()) << diff.join('\n').toStdString();
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT P1TOTAL2 FROM QVPPT")).toDouble(), 12.5);
    db.exec(QStringLiteral("UPDATE QVPPT SET P1TOTAL1 = ?"), {150050.01});
    db.commit();
    EXPECT_EQ(qRound64(db.scalar(QStringLiteral("SELECT P1TOTAL1 FROM QVPPT")).toDouble() * 100), 15005001);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                       "WHERE F.RDB$FIELD_TYPE = 10 AND COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0")).toInt(), 0);
}

} // namespace

