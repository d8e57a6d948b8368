// The company schema: the lists the code reads, and the database that creation makes from them,
// compared column by column with the column list kept beside these tests (data/company-schema.tsv).
#include "db/database.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "db/upgradesteps.h"
#include "platform/settings.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>
#include <ibase.h>

namespace {

// Builds the path of a file in the data directory beside these tests. The base directory is
// compiled in through QUORIN_TEST_AREA_DIR, which has to be a plain string literal for
// QStringLiteral to accept it, and the name is read as Latin-1.
QString dataFile(const char* name)
{
    return QDir(QStringLiteral(QUORIN_TEST_AREA_DIR)).filePath(QStringLiteral("data/") + QString::fromLatin1(name));
}

// One line of the column list, kept as text. readColumnList fills it by position, so the order of
// these members must stay the order of the tab-separated cells. An empty keyPosition means the
// column is not in the primary key; keyName can be empty or "(inline)" when there is no constraint
// name to compare.
struct ListedColumn {
    QString table, column, type, null, keyPosition, keyName, heading;
};

// Our own changes after the established schema: the password columns hold salted hashes
// (upgrade step 837).
QString ownType(const ListedColumn& l)
{
    // Built once and looked up by "TABLE.COLUMN", so an entry without its table name would never
    // match.
    static const QSet<QString> hashed{QStringLiteral("QVCOMPANY.C2PASSWORD"), QStringLiteral("QVCOMPANY.C2SUPERPASS"),
                                      QStringLiteral("QVPARAM.P7PWDA"), QStringLiteral("QVPARAM.P7PWDB")};
    const QString name = l.table + QLatin1Char('.') + l.column;
    if (hashed.contains(name))
        return QStringLiteral("VARCHAR(100)");
    // Our own upgrade step 839: the category switch holds up to 25 days.
    if (name == QLatin1String("QVPARAM.P7FLAG119"))
        return QStringLiteral("VARCHAR(2)");
    // Everything else keeps the type as listed, including the word "floating". The schema's own
    // list uses that same word, while the test on a real database turns it into DOUBLE PRECISION
    // before it compares.
    return l.type;
}

// Our own columns after the established schema: the history row's savings paid back (step 840)
// and its take-on mark, the service row's kept last-gratuity date and long-service mark (step 841).
bool ownColumn(const char* table, const char* column)
{
    // The match is exact, upper case included. A column named here is skipped when the schema is
    // walked beside the list, so a new one also needs its own check in
    // NewDatabaseHasEveryTableColumnAndKeyOfTheList; without the extra count made there, the
    // number of columns in its table would not agree.
    const QLatin1String t(table), c(column);
    if (t == QLatin1String("QVTRAN")) return c == QLatin1String("T1SAVEBACK") || c == QLatin1String("T1TAKEON");
    if (t == QLatin1String("QVSERVICE")) return c == QLatin1String("S2PREVGRATUITY") || c == QLatin1String("S2PREVLONGSERVICE");
    if (t == QLatin1String("QVQUEST")) return c == QLatin1String("Q1USDCONVERTED");
    if (t == QLatin1String("QVCOMPANY")) return c == QLatin1String("C2POWERHOLDER");
    return false;
}

// Reads the list in file order, and that order matters: one test walks it in step with the
// schema's tables, another derives each column's position from it. A file that does not open is
// reported by EXPECT, since ASSERT cannot be used in a function that returns a value, and the
// result is then an empty list.
std::vector<ListedColumn> readColumnList()
{
    QFile f(dataFile("company-schema.tsv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    std::vector<ListedColumn> out;
    // The first line holds the headings; read as data it would shift every comparison by one.
    in.readLine();  // heading
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty()) continue;
        // Empty cells in the middle of a line keep their place in the split. Cells missing at the
        // end are filled in below, so a line with four cells gets three empty ones and c[6] can
        // always be read.
        QStringList c = line.split(QLatin1Char('\t'));
        while (c.size() < 7) c << QString();
        out.push_back({c[0], c[1], c[2], c[3], c[4], c[5], c[6]});
    }
    return out;
}

// What the database says about one column.
struct DbColumn {
    // Counted from 0 within the table, as Firebird stores it.
    int position = 0;
    QString type;   // as the list writes it
    bool notNull = false;
};

// Turns Firebird's field type number into the wording of the column list, so that the two can be
// compared as text: type 37 with a length of 100 gives VARCHAR(100). The length is in characters,
// not bytes, which differ in a UTF8 database. A type not handled here becomes TYPE and its number,
// so a failed comparison shows what was found.
QString typeText(int fieldType, int charLength, int dimensions, int upper)
{
    QString t;
    switch (fieldType) {
    case 14: t = QStringLiteral("CHAR(%1)").arg(charLength); break;
    case 37: t = QStringLiteral("VARCHAR(%1)").arg(charLength); break;
    case 8: t = QStringLiteral("INTEGER"); break;
    case 7: t = QStringLiteral("SMALLINT"); break;
    case 16: t = QStringLiteral("BIGINT"); break;
    case 10: t = QStringLiteral("FLOAT"); break;
    case 27: t = QStringLiteral("DOUBLE PRECISION"); break;
    case 12: t = QStringLiteral("DATE"); break;
    case 35: t = QStringLiteral("TIMESTAMP"); break;
    default: t = QStringLiteral("TYPE%1").arg(fieldType);
    }
    // An array column carries its upper bound after the type, so type 27 with one dimension up to
    // 12 reads "DOUBLE PRECISION [12]". For an ordinary column the dimensions are null, which
    // toInt makes 0, and nothing is added.
    if (dimensions > 0) t += QStringLiteral(" [%1]").arg(upper);
    return t;
}

// Gives the columns by table name and then by column name. The names are trimmed because system
// tables may pad them with blanks, and a padded name would not be found under the listed one. A
// null flag counts as 0, both for nullable columns and for tables that are not system tables.
QMap<QString, QMap<QString, DbColumn>> readDatabaseColumns(qv::Database& db)
{
    QMap<QString, QMap<QString, DbColumn>> out;
    // The upper bound comes from a subselect with MAX rather than a join, so a column with several
    // dimensions still gives one row.
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME), rf.RDB$FIELD_POSITION, f.RDB$FIELD_TYPE, "
        "f.RDB$CHARACTER_LENGTH, COALESCE(rf.RDB$NULL_FLAG, 0), f.RDB$DIMENSIONS, "
        "(SELECT MAX(d.RDB$UPPER_BOUND) FROM RDB$FIELD_DIMENSIONS d WHERE d.RDB$FIELD_NAME = f.RDB$FIELD_NAME) "
        "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
        "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0"));
    while (q.next()) {
        DbColumn c;
        c.position = q.value(2).toInt();
        c.type = typeText(q.value(3).toInt(), q.value(4).toInt(), q.value(6).toInt(), q.value(7).toInt());
        c.notNull = q.value(5).toInt() != 0;
        out[q.value(0).toString()][q.value(1).toString()] = c;
    }
    return out;
}

struct DbKey {
    QString constraintName;
    QStringList columns;
};

// Gives the primary key of each table that has one. A table without a key is absent from the map,
// which the tests rely on when they ask whether it contains the table.
QMap<QString, DbKey> readPrimaryKeys(qv::Database& db)
{
    QMap<QString, DbKey> out;
    // One row comes back for each key column. Sorting by the segment's position puts the columns
    // in key order, which is the order they are appended in below.
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT TRIM(rc.RDB$RELATION_NAME), TRIM(rc.RDB$CONSTRAINT_NAME), TRIM(s.RDB$FIELD_NAME) "
        "FROM RDB$RELATION_CONSTRAINTS rc JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
        "WHERE rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY rc.RDB$RELATION_NAME, s.RDB$FIELD_POSITION"));
    while (q.next()) {
        // The first row of a table creates its entry; later rows find the same entry and add their
        // column to it.
        DbKey& k = out[q.value(0).toString()];
        k.constraintName = q.value(1).toString();
        k.columns << q.value(2).toString();
    }
    return out;
}

// Sorted by name, so a caller that compares the result with a list of its own has to sort that
// list first.
QStringList userTables(qv::Database& db)
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    while (q.next()) out << q.value(0).toString();
    return out;
}

} // namespace

// Walks the schema's tables and the list side by side with the single index i, so tables and
// columns must come in the same order in both. One column too many or too few shifts everything
// after it, and the first failure reported is the one to look at.
TEST(SchemaData, HoldsEveryTableAndColumnOfTheList)
{
    const auto listed = readColumnList();
    ASSERT_EQ(listed.size(), 4020u);
    QSet<QString> tablesListed;
    size_t i = 0;
    for (const qv::schema::TableDef& t : qv::schema::tables()) {
        tablesListed.insert(QString::fromLatin1(t.name));
        for (const qv::schema::Column& c : t.cols()) {
            // Skipped without moving i, because the list has no line for these columns.
            if (ownColumn(t.name, c.name)) continue;
            // Stops before the index runs off the list when the schema has more columns than are
            // listed.
            ASSERT_LT(i, listed.size());
            const ListedColumn& l = listed[i++];
            SCOPED_TRACE((l.table + QLatin1Char('.') + l.column).toStdString());
            EXPECT_EQ(QString::fromLatin1(t.name), l.table);
            EXPECT_EQ(QString::fromLatin1(c.name), l.column);
            EXPECT_EQ(QString::fromLatin1(c.type), ownType(l));
            EXPECT_EQ(c.notNull, l.null == QLatin1String("NOT NULL"));
            // A column outside the key has position 0 in the schema and an empty cell in the list.
            EXPECT_EQ(c.keyPosition, l.keyPosition.isEmpty() ? 0 : l.keyPosition.toInt());
            EXPECT_EQ(QString::fromUtf8(c.heading), l.heading);
            if (!l.keyName.isEmpty()) {
                EXPECT_EQ(QString::fromLatin1(t.keyName), l.keyName);
            }
        }
    }
    // Catches what the loop cannot: listed columns left over at the end because the schema lacks
    // them.
    EXPECT_EQ(i, listed.size());
    EXPECT_EQ(qv::schema::kTableCount, 115);
    EXPECT_EQ(tablesListed.size(), 115);
}

TEST(SchemaData, EveryTableButTheVersionRecordHasANotNullPrimaryKey)
{
    for (const qv::schema::TableDef& t : qv::schema::tables()) {
        SCOPED_TRACE(t.name);
        const QStringList key = t.primaryKey();
        if (QLatin1String(t.name) == QLatin1String("DBVER")) {
            EXPECT_TRUE(key.isEmpty());
            continue;
        }
        ASSERT_FALSE(key.isEmpty());
        // Firebird accepts only NOT NULL columns in a primary key, so a nullable one here would
        // make creating the table fail.
        for (const QString& k : key) EXPECT_TRUE(t.find(k)->notNull) << k.toStdString();
    }
}

TEST(SchemaData, FindsTablesAndColumnsWhateverTheCase)
{
    const qv::schema::TableDef* t = qv::schema::findTable(QStringLiteral("qvMaster"));
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->name, "QVMASTER");
    ASSERT_NE(t->find(QStringLiteral("m1number")), nullptr);
    EXPECT_EQ(t->primaryKey(), (QStringList{QStringLiteral("M1COMP"), QStringLiteral("M1NUMBER")}));
    // An unknown name gives a null pointer from findTable but an exception from table, so only
    // callers of findTable have to check the result.
    EXPECT_EQ(qv::schema::findTable(QStringLiteral("QVMULT")), nullptr);  // dropped long ago
    EXPECT_THROW(qv::schema::table(QStringLiteral("NOSUCH")), qv::DbError);
}

TEST(SchemaData, TablesBeforeTheUpgradeChainAreTheOriginalSet)
{
    const QStringList before = qv::schema::tablesBeforeUpgrades();
    EXPECT_EQ(before.size(), 61);
    // The chain makes the version record, the notes and every table it has a routine for.
    for (const char* made : {"DBVER", "QVNOTE", "QVQUEST", "QVLOGIT", "QVMCOST", "QVXMASTER", "QVZIMRATAX", "QVDEPART", "QVJNL"})
        EXPECT_FALSE(before.contains(QLatin1String(made))) << made;
    for (const char* old : {"QVCOMPANY", "QVPARAM", "QVMASTER", "QVTRAN", "QVPERSONAL", "QVYTDTOTALS", "QVOLDMUTUAL"})
        EXPECT_TRUE(before.contains(QLatin1String(old))) << old;
}

TEST(SchemaData, CreateStatementCarriesTypesKeysAndConstraintNames)
{
    using qv::schema::createTableSql;
    using qv::schema::table;
    // A table whose key has no constraint name gets a bare PRIMARY KEY clause; QVUSERS below shows
    // the named form.
    EXPECT_EQ(createTableSql(table(QStringLiteral("QVNOTE"))),
              QStringLiteral("CREATE TABLE QVNOTE (N4COMP CHAR(3) NOT NULL, N4CODE CHAR(3) NOT NULL, N4MSG1 VARCHAR(140), "
                             "N4MSG2 VARCHAR(140), N4MSG3 VARCHAR(140), N4MSG4 VARCHAR(140), PRIMARY KEY (N4COMP, N4CODE))"));
    const QString users = createTableSql(table(QStringLiteral("QVUSERS")));
    EXPECT_TRUE(users.endsWith(QStringLiteral("CONSTRAINT QVUSERSPRIMARYKEY1 PRIMARY KEY (U4COMP, U4ID))"))) << users.toStdString();
    // A column typed floating is made double precision in a new database.
    EXPECT_TRUE(createTableSql(table(QStringLiteral("QVCOMPANY"))).contains(QStringLiteral("C2NORMALTIME DOUBLE PRECISION,")));
    // The listing work tables are made without their key (upgrade step 847).
    EXPECT_FALSE(createTableSql(table(QStringLiteral("QVALLP"))).contains(QStringLiteral("PRIMARY KEY")));
    // The definition still knows the five key columns, although the statement leaves the key out.
    EXPECT_EQ(table(QStringLiteral("QVALLP")).primaryKey().size(), 5);
    EXPECT_EQ(createTableSql(table(QStringLiteral("DBVER"))),
              QStringLiteral("CREATE TABLE DBVER (DBVER_VERSION INTEGER NOT NULL, DBVER_DATE VARCHAR(10))"));
}

// One test builds a database from scratch (the template) and compares it with the list.
TEST(CompanyDatabase, NewDatabaseHasEveryTableColumnAndKeyOfTheList)
{
    qvtest::TempCompany company;
    qv::Database& db = company.db();
    const auto cols = readDatabaseColumns(db);
    const auto keys = readPrimaryKeys(db);
    const auto listed = readColumnList();

    QMap<QString, int> columnsPerTable;
    QMap<QString, QStringList> listedKeys;
    QMap<QString, QString> listedKeyNames;
    QMap<QString, int> orderInTable;
    for (const ListedColumn& l : listed) {
        SCOPED_TRACE((l.table + QLatin1Char('.') + l.column).toStdString());
        // The position is the number of columns of this table met so far: 0 for the first, 1 for
        // the second.
        const int pos = orderInTable[l.table]++;
        columnsPerTable[l.table]++;
        ASSERT_TRUE(cols.contains(l.table)) << "table missing";
        const auto& t = cols[l.table];
        ASSERT_TRUE(t.contains(l.column)) << "column missing";
        const DbColumn& c = t[l.column];
        const QString expectType = l.type == QLatin1String("floating") ? QStringLiteral("DOUBLE PRECISION") : ownType(l);
        EXPECT_EQ(c.type, expectType);
        EXPECT_EQ(c.notNull, l.null == QLatin1String("NOT NULL"));
        EXPECT_EQ(c.position, pos);
        if (!l.keyPosition.isEmpty()) {
            QStringList& k = listedKeys[l.table];
            // Key columns need not be listed in key order. The list of names is widened to reach
            // the position and the name put in its slot, so a column at position 3 met first
            // leaves two empty slots for the others to fill.
            const int kp = l.keyPosition.toInt();
            while (k.size() < kp) k << QString();
            k[kp - 1] = l.column;
        }
        if (!l.keyName.isEmpty()) listedKeyNames[l.table] = l.keyName;
    }
    // Our own column, last of its table.
    ASSERT_TRUE(cols[QStringLiteral("QVTRAN")].contains(QStringLiteral("T1SAVEBACK")));
    EXPECT_EQ(cols[QStringLiteral("QVTRAN")][QStringLiteral("T1SAVEBACK")].type, QStringLiteral("DOUBLE PRECISION"));
    // With n listed columns at positions 0 to n-1, the first added column must stand at n. The
    // count is then raised, so that the next added column is expected one place further on and the
    // total matches at the end.
    EXPECT_EQ(cols[QStringLiteral("QVTRAN")][QStringLiteral("T1SAVEBACK")].position, columnsPerTable[QStringLiteral("QVTRAN")]);
    columnsPerTable[QStringLiteral("QVTRAN")]++;
    ASSERT_TRUE(cols[QStringLiteral("QVTRAN")].contains(QStringLiteral("T1TAKEON")));
    EXPECT_EQ(cols[QStringLiteral("QVTRAN")][QStringLiteral("T1TAKEON")].type, QStringLiteral("VARCHAR(1)"));
    EXPECT_EQ(cols[QStringLiteral("QVTRAN")][QStringLiteral("T1TAKEON")].position, columnsPerTable[QStringLiteral("QVTRAN")]);
    columnsPerTable[QStringLiteral("QVTRAN")]++;
    // The order of the pairs matters, since each is expected one position after the one before.
    for (const auto& [name, type] : {std::pair<const char*, const char*>{"S2PREVGRATUITY", "CHAR(10)"}, {"S2PREVLONGSERVICE", "VARCHAR(1)"}}) {
        const QString col = QString::fromLatin1(name);
        ASSERT_TRUE(cols[QStringLiteral("QVSERVICE")].contains(col)) << name;
        EXPECT_EQ(cols[QStringLiteral("QVSERVICE")][col].type, QString::fromLatin1(type));
        EXPECT_EQ(cols[QStringLiteral("QVSERVICE")][col].position, columnsPerTable[QStringLiteral("QVSERVICE")]);
        columnsPerTable[QStringLiteral("QVSERVICE")]++;
    }
    ASSERT_TRUE(cols[QStringLiteral("QVQUEST")].contains(QStringLiteral("Q1USDCONVERTED")));
    EXPECT_EQ(cols[QStringLiteral("QVQUEST")][QStringLiteral("Q1USDCONVERTED")].type, QStringLiteral("VARCHAR(1)"));
    EXPECT_EQ(cols[QStringLiteral("QVQUEST")][QStringLiteral("Q1USDCONVERTED")].position, columnsPerTable[QStringLiteral("QVQUEST")]);
    columnsPerTable[QStringLiteral("QVQUEST")]++;
    // Step 848: the holder of the major-run mark.
    ASSERT_TRUE(cols[QStringLiteral("QVCOMPANY")].contains(QStringLiteral("C2POWERHOLDER")));
    EXPECT_EQ(cols[QStringLiteral("QVCOMPANY")][QStringLiteral("C2POWERHOLDER")].type, QStringLiteral("VARCHAR(40)"));
    EXPECT_EQ(cols[QStringLiteral("QVCOMPANY")][QStringLiteral("C2POWERHOLDER")].position, columnsPerTable[QStringLiteral("QVCOMPANY")]);
    columnsPerTable[QStringLiteral("QVCOMPANY")]++;
    EXPECT_EQ(cols.size(), 115);
    EXPECT_EQ(columnsPerTable.size(), 115);
    // The loop over the list finds missing columns; comparing the totals finds columns the
    // database has and neither the list nor the checks above name.
    for (auto it = cols.constBegin(); it != cols.constEnd(); ++it)
        EXPECT_EQ(it.value().size(), columnsPerTable.value(it.key())) << it.key().toStdString();
    // Our own upgrade step 847: the listing work tables keep no primary key in the database.
    const QSet<QString> unkeyed{QStringLiteral("QVALLP"), QStringLiteral("QVDEDP")};
    for (auto it = listedKeys.constBegin(); it != listedKeys.constEnd(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        if (unkeyed.contains(it.key())) {
            EXPECT_FALSE(keys.contains(it.key()));
            continue;
        }
        ASSERT_TRUE(keys.contains(it.key()));
        EXPECT_EQ(keys[it.key()].columns, it.value());
        const QString name = listedKeyNames.value(it.key());
        // Without a name of its own the constraint gets one from Firebird, which cannot be
        // predicted, so only names given in the list are compared.
        if (!name.isEmpty() && name != QLatin1String("(inline)")) {
            EXPECT_EQ(keys[it.key()].constraintName, name);
        }
    }
    EXPECT_FALSE(keys.contains(QStringLiteral("DBVER")));
    // The 115 tables less DBVER and the two listing work tables.
    EXPECT_EQ(keys.size(), 112);
}

TEST(CompanyDatabase, VersionRecordHoldsTheCurrentVersionAndToday)
{
    qvtest::TempCompany company;
    qv::Database& db = company.db();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DBVER")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DBVER_VERSION FROM DBVER")).toInt(), qv::upgrade::kCurrentVersion);
    const QString date = db.scalar(QStringLiteral("SELECT DBVER_DATE FROM DBVER")).toString();
    // The template is built when the binary starts its first company test: today, or just before midnight.
    const QDate d = QDate::fromString(date, QStringLiteral("dd/MM/yyyy"));
    ASSERT_TRUE(d.isValid()) << date.toStdString();
    EXPECT_LE(d.daysTo(QDate::currentDate()), 1);
    EXPECT_GE(d.daysTo(QDate::currentDate()), 0);
}

TEST(CompanyDatabase, CreationInOneCallGivesAnOpenableDatabase)
{
    qvtest::TempRoot root;
    const QString file = root.file(QStringLiteral("vavarod.iru"));
    qv::createCompanyDatabase(file);
    // Qt keeps connections in one register by name, so each test takes a name of its own.
    qv::Database db(qvtest::uniqueConnectionName(QStringLiteral("created")));
    db.setDatabaseName(file);
    db.open();
    EXPECT_EQ(userTables(db).size(), 115);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DBVER_VERSION FROM DBVER")).toInt(), qv::kSchemaVersion);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DBVER_DATE FROM DBVER")).toString(),
              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// An empty database file made as the program made company files before, with `pageSize`.
static void createWithPageSize(const QString& file, int pageSize)
{
    // The first arg call fills the three texts together; the page size then takes %4, the lowest
    // marker left.
    const QByteArray stmt = QStringLiteral("CREATE DATABASE '%1' USER '%2' PASSWORD '%3' PAGE_SIZE %4 DEFAULT CHARACTER SET UTF8")
                                .arg(file, qv::dbAdminUser(), qv::dbAdminPassword())
                                .arg(pageSize)
                                .toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // Creating a database needs no connection or transaction, so both handles start at zero and
    // the call fills in db. A length of 0 says that the statement ends at its null byte. A failed
    // ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(isc_dsql_execute_immediate(status, &db, &tr, 0, stmt.constData(), SQL_DIALECT_V6, nullptr), 0) << stmt.constData();
    isc_detach_database(status, &db);
}

// A new company database takes the larger page; a file made with the older page size (as every
// company created before has) keeps it and is opened, written and read as before.
TEST(CompanyDatabase, NewDatabasesTakeTheLargerPageAndOlderPageSizesStillWork)
{
    struct Case {
        const char* file;
        int pageSize;   // 0: made as a new company is
    };
    for (const Case& k : {Case{"new.iru", 0}, Case{"older.iru", 8192}}) {
        SCOPED_TRACE(k.file);
        qvtest::TempRoot root;
        const QString file = root.file(QString::fromLatin1(k.file));
        if (k.pageSize == 0) {
            qv::createCompanyDatabase(file);
        } else {
            createWithPageSize(file, k.pageSize);
            qv::Database made(qvtest::uniqueConnectionName(QStringLiteral("older")));
            made.setDatabaseName(file);
            made.open();
            qv::createCompanySchema(made);
            // Closed before the second connection opens the file, so what follows is read from the
            // database as it was stored.
            made.close();
        }
        qv::Database db(qvtest::uniqueConnectionName(QStringLiteral("paged")));
        db.setDatabaseName(file);
        db.open();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")).toInt(),
                  k.pageSize == 0 ? 16384 : k.pageSize);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 1);
        EXPECT_EQ(userTables(db).size(), 115);
        // The ë takes two bytes in UTF-8, so the name also shows that text survives the way to the
        // file and back. The commit has to come before the close, or the row would be lost.
        db.exec(QStringLiteral("INSERT INTO QVCOMPANY (C2COMP, C2NAME) VALUES ('ABC', ?)"), {QStringLiteral("Zoë Ltd")});
        db.commit();
        db.close();
        db.open();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT C2NAME FROM QVCOMPANY WHERE C2COMP = 'ABC'")).toString().trimmed(), QStringLiteral("Zoë Ltd"));
    }
}

TEST(CompanyDatabase, CreationRefusesAnExistingFileAndLeavesItAlone)
{
    qvtest::TempRoot root;
    const QString file = root.file(QStringLiteral("vavarod.iru"));
    {
        // The inner block closes the file, so its text is written out before creation is tried.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database");
    }
    EXPECT_THROW(qv::createCompanyDatabase(file), qv::DbError);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a database"));
}

TEST(CompanyDatabase, ChosenTablesOnlyForAnOlderDatabase)
{
    qvtest::TempRoot root;
    const QString file = qvtest::createDatabaseWithTables(root.path(), qv::schema::tablesBeforeUpgrades());
    qv::Database db(qvtest::uniqueConnectionName(QStringLiteral("older")));
    db.setDatabaseName(file);
    db.open();
    QStringList want = qv::schema::tablesBeforeUpgrades();
    want.sort();
    EXPECT_EQ(userTables(db), want);
    EXPECT_FALSE(db.tableExists(QStringLiteral("DBVER")));
}

TEST(CompanyDatabase, UnknownTableNameCreatesNothing)
{
    qvtest::TempDatabase tdb;
    // The good name comes first, so the empty result shows that QVCOMPANY was not made or did not
    // stay.
    EXPECT_THROW(qv::createTables(tdb.db(), {QStringLiteral("QVCOMPANY"), QStringLiteral("QVNOSUCH")}), qv::DbError);
    EXPECT_TRUE(userTables(tdb.db()).isEmpty());
}

TEST(CompanyDatabase, StoringAVersionLeavesOneRow)
{
    qvtest::TempCompany company;
    qv::Database& db = company.db();
    // Adds a second row beside the one from creation, so storing a version has to clear more than
    // one. The date is chosen to show day before month: 9 March becomes 09/03/2024.
    db.exec(QStringLiteral("INSERT INTO DBVER (DBVER_VERSION, DBVER_DATE) VALUES (5, '01/01/2000')"));
    qv::storeSchemaVersion(db, 700, QDate(2024, 3, 9));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DBVER")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DBVER_VERSION FROM DBVER")).toInt(), 700);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DBVER_DATE FROM DBVER")).toString(), QStringLiteral("09/03/2024"));
}

TEST(CompanyDatabase, AFailingTableLeavesNoneOfTheOthers)
{
    qvtest::TempDatabase tdb;
    qv::createTables(tdb.db(), {QStringLiteral("QVGRADE")});
    try {
        // QVNOTE could be created, but QVGRADE already exists from the call above. The failure
        // must take QVNOTE away again and leave the earlier QVGRADE, and the message must name the
        // table that failed.
        qv::createTables(tdb.db(), {QStringLiteral("QVNOTE"), QStringLiteral("QVGRADE")});
        FAIL() << "creating an existing table must fail";
    } catch (const qv::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("QVGRADE"))) << e.message().toStdString();
    }
    EXPECT_EQ(userTables(tdb.db()), QStringList{QStringLiteral("QVGRADE")});
}
