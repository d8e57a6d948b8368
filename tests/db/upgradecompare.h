/*
 * Reads the schema of a Firebird database into plain maps, compares two such readings as lines of
 * text, and builds the old databases that an upgrade starts from. A reading is made by snapshot(),
 * which fills one TableInfo per table from the system tables and leaves the wording of types to
 * typeText(); differences() takes two readings, the upgraded one first. makeVersionZero() works
 * the other way round: it scans the step tables for the columns they add and creates the tables
 * without them. HookCounter and dbverRows() show what a schema reading cannot: hook calls and the
 * rows of DBVER. Failed reading queries are reported through EXPECT_TRUE, so the readers belong
 * inside a running test.
 */
#pragma once
// Helpers of the upgrade tests: the schema of a database read back from its system tables, the
// differences between two such readings, and company databases at older versions.
#include "db/database.h"
#include "db/qvdbver.h"
#include "db/schema.h"
#include "db/upgradesteps.h"
#include "support/fixtures.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

namespace upgradetest {

using qv::Database;

// The version the chain brings a database to.
inline constexpr int kCurrent = qv::upgrade::kCurrentVersion;

// ---- the schema as the server holds it ----

struct ColumnInfo {
    // Holds the text from typeText(), array bounds included, so two columns agree when their types
    // read the same, even if their domains have different names.
    QString type;
    bool notNull = false;
    bool operator==(const ColumnInfo& o) const { return type == o.type && notNull == o.notNull; }
};

struct TableInfo {
    QMap<QString, ColumnInfo> columns;
    QString keyName;     // "" for a key named by the server (INTEG_nn)
    QStringList key;     // primary key columns in order
    QStringList indexes; // other user indexes: "NAME(COL,COL)"
};

using Snapshot = QMap<QString, TableInfo>;

// The type codes are those of RDB$FIELD_TYPE, and the server keeps a scale as a negative number:
// code 8 with scale -2 becomes NUMERIC(9,2), with scale 0 INTEGER. The precision shown is the
// largest of the storage size, not the declared one, so NUMERIC(5,2) also reads as NUMERIC(9,2).
inline QString typeText(int type, int subType, int charLength, int fieldLength, int scale, const QString& dims)
{
    QString t;
    switch (type) {
    case 7: t = scale < 0 ? QStringLiteral("NUMERIC(4,%1)").arg(-scale) : QStringLiteral("SMALLINT"); break;
    case 8: t = scale < 0 ? QStringLiteral("NUMERIC(9,%1)").arg(-scale) : QStringLiteral("INTEGER"); break;
    case 16: t = scale < 0 ? QStringLiteral("NUMERIC(18,%1)").arg(-scale) : QStringLiteral("BIGINT"); break;
    case 10: t = QStringLiteral("FLOAT"); break;
    case 27: t = QStringLiteral("DOUBLE PRECISION"); break;
    // The character length counts characters, the field length bytes. They differ in a multi-byte
    // character set, so the bytes serve only when the character count is missing, which the query
    // turns into 0.
    case 14: t = QStringLiteral("CHAR(%1)").arg(charLength > 0 ? charLength : fieldLength); break;
    case 37: t = QStringLiteral("VARCHAR(%1)").arg(charLength > 0 ? charLength : fieldLength); break;
    case 12: t = QStringLiteral("DATE"); break;
    case 13: t = QStringLiteral("TIME"); break;
    case 35: t = QStringLiteral("TIMESTAMP"); break;
    case 23: t = QStringLiteral("BOOLEAN"); break;
    case 261: t = QStringLiteral("BLOB SUB_TYPE %1").arg(subType); break;
    // An unlisted code keeps its number in the text, so two different unlisted types still compare
    // as different.
    default: t = QStringLiteral("TYPE%1").arg(type); break;
    }
    // A one-dimensional array of doubles with bounds 1 to 12 reads as "DOUBLE PRECISION [1:12]".
    return dims.isEmpty() ? t : t + QStringLiteral(" [") + dims + QLatin1Char(']');
}

// Opens the database if needed and leaves it open. The column query runs before the key and index
// queries because it decides which tables are in the result: system tables and views are filtered
// out there.
inline Snapshot snapshot(Database& db)
{
    if (!db.isOpen()) db.open();
    Snapshot s;
    // One query object serves all four statements. Each exec() drops the previous result, so each
    // loop has to read its rows to the end before the next statement runs.
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);

    // Array bounds per domain.
    QHash<QString, QStringList> dims;
    // Ordering by dimension puts the bounds of a multi-dimensional array in declared order. System
    // names can come padded with blanks, so each name used as a map key is trimmed; otherwise the
    // lookups between the queries would miss.
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME), RDB$LOWER_BOUND, RDB$UPPER_BOUND "
                                      "FROM RDB$FIELD_DIMENSIONS ORDER BY RDB$FIELD_NAME, RDB$DIMENSION")));
    while (q.next())
        dims[q.value(0).toString()] << QStringLiteral("%1:%2").arg(q.value(1).toInt()).arg(q.value(2).toInt());

    // The type of a column is stored with its domain, which RDB$FIELD_SOURCE names; the domain
    // name is selected too because the array bounds are filed under it. The column's own null flag
    // is taken before the domain's, so NOT NULL counts wherever it was declared.
    EXPECT_TRUE(q.exec(QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
        "COALESCE(F.RDB$FIELD_SUB_TYPE, 0), COALESCE(F.RDB$CHARACTER_LENGTH, 0), F.RDB$FIELD_LENGTH, "
        "COALESCE(F.RDB$FIELD_SCALE, 0), TRIM(F.RDB$FIELD_NAME), "
        "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) "
        "FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL")));
    while (q.next()) {
        ColumnInfo c;
        c.type = typeText(q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt(),
                          q.value(6).toInt(), dims.value(q.value(7).toString()).join(QLatin1Char(',')));
        c.notNull = q.value(8).toInt() != 0;
        // Indexing the map creates the table's entry at its first column; later columns are added
        // to the same entry.
        s[q.value(0).toString()].columns.insert(q.value(1).toString(), c);
    }

    // A primary key is backed by an index, and the segments of that index are the key columns. The
    // order by field position matters, as the loop appends them as they arrive.
    EXPECT_TRUE(q.exec(QStringLiteral(
        "SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(S.RDB$FIELD_NAME) "
        "FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
        "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
        "ORDER BY RC.RDB$RELATION_NAME, S.RDB$FIELD_POSITION")));
    while (q.next()) {
        TableInfo& t = s[q.value(0).toString()];
        const QString name = q.value(1).toString();
        // The number in an INTEG_ name depends on how many constraints were made before it, so
        // INTEG_12 and INTEG_47 may be the same key in two databases. Blanking the name keeps that
        // from showing as a difference.
        t.keyName = name.startsWith(QLatin1String("INTEG_")) ? QString() : name;
        t.key << q.value(2).toString();
    }

    // Indexes that no constraint owns (such as an index made in place of a key).
    EXPECT_TRUE(q.exec(QStringLiteral(
        "SELECT TRIM(I.RDB$RELATION_NAME), TRIM(I.RDB$INDEX_NAME), TRIM(S.RDB$FIELD_NAME) "
        "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
        "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS RC "
        "WHERE RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME) "
        "ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION")));
    // Gathers the segments of each index under its table and index name. The map is sorted by that
    // pair, so a table's indexes are listed by name whatever order they were created in, which
    // differences() relies on when it compares the lists.
    QMap<QPair<QString, QString>, QStringList> idx;
    while (q.next()) idx[{q.value(0).toString(), q.value(1).toString()}] << q.value(2).toString();
    for (auto it = idx.cbegin(); it != idx.cend(); ++it)
        s[it.key().first].indexes << it.key().second + QLatin1Char('(') + it.value().join(QLatin1Char(',')) + QLatin1Char(')');
    return s;
}

// Every difference between the two, one line each; empty when they agree.
// A database created new at the current version, read back once per test binary.
inline const Snapshot& newDatabaseSnapshot()
{
    // The static is initialised on the first call only. The temporary database is gone when the
    // lambda returns; the snapshot holds its own copies of the names and types and outlives it.
    static const Snapshot s = [] {
        qvtest::TempDatabase fresh(QStringLiteral("newschema"));
        qv::createCompanySchema(fresh.db());
        return snapshot(fresh.db());
    }();
    return s;
}

// Walks the union of the table names, so a table missing on either side is reported. That table
// gets one line and its columns are skipped.
inline QStringList differences(const Snapshot& upgraded, const Snapshot& created)
{
    QStringList out;
    QSet<QString> names;
    for (auto it = upgraded.cbegin(); it != upgraded.cend(); ++it) names.insert(it.key());
    for (auto it = created.cbegin(); it != created.cend(); ++it) names.insert(it.key());
    // A QSet has no fixed order; sorting makes the lines come out the same on each run.
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    for (const QString& t : sorted) {
        if (!created.contains(t)) {
            out << QStringLiteral("table %1: only in the upgraded database").arg(t);
            continue;
        }
        if (!upgraded.contains(t)) {
            out << QStringLiteral("table %1: only in the new database").arg(t);
            continue;
        }
        // On a const QMap, operator[] returns a copy and inserts nothing; the reference keeps that
        // copy alive to the end of the loop body.
        const TableInfo& a = upgraded[t];
        const TableInfo& b = created[t];
        QSet<QString> cols;
        for (auto it = a.columns.cbegin(); it != a.columns.cend(); ++it) cols.insert(it.key());
        for (auto it = b.columns.cbegin(); it != b.columns.cend(); ++it) cols.insert(it.key());
        QStringList colList(cols.cbegin(), cols.cend());
        colList.sort();
        for (const QString& c : colList) {
            auto describe = [](const ColumnInfo& ci) { return ci.type + (ci.notNull ? QStringLiteral(" NOT NULL") : QString()); };
            if (!b.columns.contains(c))
                out << QStringLiteral("%1.%2: only in the upgraded database (%3)").arg(t, c, describe(a.columns[c]));
            else if (!a.columns.contains(c))
                out << QStringLiteral("%1.%2: only in the new database (%3)").arg(t, c, describe(b.columns[c]));
            else if (!(a.columns[c] == b.columns[c]))
                out << QStringLiteral("%1.%2: upgraded %3, new %4").arg(t, c, describe(a.columns[c]), describe(b.columns[c]));
        }
        // Key names are compared only when the key columns agree, so a key gives at most one line.
        if (a.key != b.key)
            out << QStringLiteral("%1: key upgraded (%2), new (%3)").arg(t, a.key.join(','), b.key.join(','));
        else if (a.keyName != b.keyName)
            out << QStringLiteral("%1: key name upgraded '%2', new '%3'").arg(t, a.keyName, b.keyName);
        if (a.indexes != b.indexes)
            out << QStringLiteral("%1: indexes upgraded (%2), new (%3)").arg(t, a.indexes.join(' '), b.indexes.join(' '));
    }
    return out;
}

// ---- databases at older versions ----

// The columns that the statements of the step tables add, per table (upper case), for the steps
// from `fromVersion` on. Columns that shared routines add are not in this list.
inline QHash<QString, QSet<QString>> columnsAddedBySteps(int fromVersion)
{
    // Captures the table and the first name after ADD, so one statement yields at most one column.
    // Matching is anchored at the start and ignores case.
    static const QRegularExpression add(QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(\\w+)\\s"),
                                        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QSet<QString>> out;
    auto scan = [&](const qv::upgrade::Action* a, int n) {
        for (int i = 0; i < n; ++i) {
            if (a[i].act != qv::upgrade::Act::Sql || a[i].version < fromVersion) continue;
            const auto m = add.match(QString::fromLatin1(a[i].text));
            // "ALTER TABLE T ADD CONSTRAINT K ..." fits the pattern too, with CONSTRAINT in the
            // column's place, and has to be passed over.
            if (!m.hasMatch() || m.captured(2).compare(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive) == 0) continue;
            out[m.captured(1).toUpper()].insert(m.captured(2).toUpper());
        }
    };
    scan(qv::upgrade::kStepsTo330, qv::upgrade::kStepsTo330Count);
    scan(qv::upgrade::kStepsFrom331, qv::upgrade::kStepsFrom331Count);
    return out;
}

// Creates a table of the schema without the given (non-key) columns.
inline void createTableWithout(Database& db, const qv::schema::TableDef& t, const QSet<QString>& leaveOut)
{
    QStringList parts;
    // A key column is kept even if it is listed in leaveOut, because the PRIMARY KEY clause below
    // names it and the CREATE would fail without it.
    for (const auto& c : t.cols())
        if (c.keyPosition > 0 || !leaveOut.contains(QString::fromLatin1(c.name))) parts << qv::schema::columnSql(c);
    const QStringList key = t.primaryKey();
    if (!key.isEmpty()) {
        const QLatin1String keyName(t.keyName);
        QString k;
        // With no name, or the marker "(inline)", the key is left for the server to name, and
        // snapshot() then reads that name as empty.
        if (!keyName.isEmpty() && keyName != QLatin1String("(inline)")) k = QStringLiteral("CONSTRAINT ") + keyName + QLatin1Char(' ');
        parts << k + QStringLiteral("PRIMARY KEY (") + key.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QString::fromLatin1(t.name), parts.join(QStringLiteral(", "))));
    db.commit();
}

// A database of the time before the chain: the tables every company database has from its
// creation, without the columns that the steps add to them, and no DBVER.
inline void makeVersionZero(Database& db)
{
    // Starting from 1 takes in the additions of every step numbered 1 or higher. The sets are
    // filed under upper-case table names, so the lookup needs upper-case names; a table without an
    // entry gets an empty set and is created whole.
    const auto added = columnsAddedBySteps(1);
    for (const QString& name : qv::schema::tablesBeforeUpgrades())
        createTableWithout(db, qv::schema::table(name), added.value(name));
    db.forgetMeta();
}

// Counts the calls of the hooks the chain makes into the layers above it.
struct HookCounter {
    int payGenerated = 0;
    int readCompany = 0;
    int taxTables = 0;
    qv::UpgradeHooks saved;
    HookCounter()
    {
        // The whole set of hooks is saved before any is replaced, and the destructor puts it back.
        // The new hooks hold a pointer to this object, so it must stay in place, uncopied, while
        // the chain runs; nested counters must end in reverse order.
        saved = qv::upgradeHooks();
        qv::upgradeHooks().savePayGeneratedFlag = [this] { ++payGenerated; };
        qv::upgradeHooks().readCompany = [this] { ++readCompany; };
        qv::upgradeHooks().openTaxTables = [this] { ++taxTables; };
    }
    ~HookCounter() { qv::upgradeHooks() = saved; }
};

// Returns every row, so a duplicate version row shows as a second element. Each row is wrapped in
// a QVariant to stay one element of the list, with the version as text and the date trimmed; the
// order is the server's.
inline QVariantList dbverRows(Database& db)
{
    if (!db.isOpen()) db.open();
    QVariantList rows;
    QSqlQuery q(db.sql());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT DBVER_VERSION, DBVER_DATE FROM DBVER")));
    while (q.next()) rows << QVariant(QStringList{q.value(0).toString(), q.value(1).toString().trimmed()});
    return rows;
}

} // namespace upgradetest
