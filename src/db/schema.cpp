#include "db/schema.h"

#include "db/database.h"
#include "db/dberror.h"
#include "platform/settings.h"

#include <QHash>
#include <QLatin1String>
#include <algorithm>

namespace qv::schema {

namespace {

const QHash<QString, const TableDef*>& tableIndex()
{
    static const QHash<QString, const TableDef*> index = [] {
        QHash<QString, const TableDef*> h;
        for (int i = 0; i < kTableCount; ++i) h.insert(QString::fromLatin1(kTables[i].name), &kTables[i]);
        return h;
    }();
    return index;
}

// The listing tables QVALLP and QVDEDP are work tables: a run empties its company's rows and
// writes a few hundred thousand new ones, which the layouts then read back by company. Their key
// columns still say what identifies a row (the data module's company column and lookups go by
// them), but the database keeps no primary key of them (upgrade step 847): the key's index cost
// the code listings about a quarter of their processor time, in the inserts and again when the
// next run's emptied rows were collected.
bool keyKeptByDatabase(const TableDef& t)
{
    const QLatin1String name(t.name);
    return name != QLatin1String("QVALLP") && name != QLatin1String("QVDEDP");
}

} // namespace

const Column* TableDef::find(const QString& column) const
{
    const QByteArray want = column.toUpper().toLatin1();
    for (const Column& c : cols())
        if (want == c.name) return &c;
    return nullptr;
}

QStringList TableDef::columnNames() const
{
    QStringList names;
    names.reserve(columnCount);
    for (const Column& c : cols()) names << QString::fromLatin1(c.name);
    return names;
}

QStringList TableDef::primaryKey() const
{
    QList<std::pair<int, QString>> keys;
    for (const Column& c : cols())
        if (c.keyPosition > 0) keys.append({c.keyPosition, QString::fromLatin1(c.name)});
    std::sort(keys.begin(), keys.end());
    QStringList out;
    for (const auto& k : keys) out << k.second;
    return out;
}

std::span<const TableDef> tables() { return {kTables, size_t(kTableCount)}; }

const TableDef* findTable(const QString& name) { return tableIndex().value(name.toUpper(), nullptr); }

const TableDef& table(const QString& name)
{
    const TableDef* t = findTable(name);
    if (!t) throw DbError(QStringLiteral("The schema has no table %1").arg(name));
    return *t;
}

QString sqlType(const Column& c)
{
    if (QLatin1String(c.type) == QLatin1String("floating")) return QStringLiteral("DOUBLE PRECISION");
    return QString::fromLatin1(c.type);
}

QString columnSql(const Column& c)
{
    QString s = QString::fromLatin1(c.name) + QLatin1Char(' ') + sqlType(c);
    if (c.notNull) s += QStringLiteral(" NOT NULL");
    return s;
}

QString createTableSql(const TableDef& t)
{
    QStringList parts;
    for (const Column& c : t.cols()) parts << columnSql(c);
    const QStringList key = t.primaryKey();
    if (!key.isEmpty() && keyKeptByDatabase(t)) {
        const QLatin1String keyName(t.keyName);
        QString k;
        if (!keyName.isEmpty() && keyName != QLatin1String("(inline)"))
            k = QStringLiteral("CONSTRAINT ") + keyName + QLatin1Char(' ');
        k += QStringLiteral("PRIMARY KEY (") + key.join(QStringLiteral(", ")) + QLatin1Char(')');
        parts << k;
    }
    return QStringLiteral("CREATE TABLE ") + QString::fromLatin1(t.name) + QStringLiteral(" (") +
           parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QStringList tablesBeforeUpgrades()
{
    QStringList out;
    for (const TableDef& t : tables())
        if (!t.createdByUpgrade) out << QString::fromLatin1(t.name);
    return out;
}

QStringList allTableNames()
{
    QStringList out;
    for (const TableDef& t : tables()) out << QString::fromLatin1(t.name);
    return out;
}

} // namespace qv::schema

namespace qv {

void createTables(Database& db, const QStringList& names)
{
    // Look every name up first so that a wrong name changes nothing.
    std::vector<const schema::TableDef*> defs;
    for (const QString& n : names) defs.push_back(&schema::table(n));
    // One transaction: either every table is made or none is.
    for (const schema::TableDef* t : defs) {
        try {
            db.exec(schema::createTableSql(*t));
        } catch (const DbError& e) {
            try {
                db.rollback();
            } catch (...) {
            }
            db.forgetMeta();
            throw DbError(QStringLiteral("Cannot create the table %1: %2").arg(QString::fromLatin1(t->name), e.message()));
        }
    }
    try {
        db.commit();
    } catch (const DbError& e) {
        try {
            db.rollback();
        } catch (...) {
        }
        db.forgetMeta();
        throw DbError(QStringLiteral("Cannot create the tables: %1").arg(e.message()));
    }
    db.forgetMeta();
}

void storeSchemaVersion(Database& db, int version, const QDate& date)
{
    db.exec(QStringLiteral("DELETE FROM DBVER"));
    db.exec(QStringLiteral("INSERT INTO DBVER (DBVER_VERSION, DBVER_DATE) VALUES (?, ?)"),
            {version, date.toString(QStringLiteral("dd/MM/yyyy"))});
    db.commit();
}

namespace {

// The indexes of a new database besides the primary keys (the upgrade chain makes the same ones).
// QVMASTER by ID number: the order employees are listed and paid in, ties in number order.
// QVYTDDEDN by code within the company's year: the year's rows of one deduction (PAYE).
const char* const kIndexes[] = {
    "CREATE ASC INDEX QVMASTERIDNO ON QVMASTER (M1COMP, M1IDNO, M1NUMBER)",
    "CREATE ASC INDEX QVYTDDEDNCODE ON QVYTDDEDN (Y2COMP, Y2YEAR, Y2DEDN, Y2PERIOD)",
};

} // namespace

void createCompanySchema(Database& db)
{
    createTables(db, schema::allTableNames());
    for (const char* sql : kIndexes) db.exec(QString::fromLatin1(sql));
    storeSchemaVersion(db, kSchemaVersion);
}

void createCompanyDatabase(const QString& name) { createCompanyDatabase(name, dbAdminUser(), dbAdminPassword()); }

void createCompanyDatabase(const QString& name, const QString& user, const QString& password)
{
    Database::createDatabaseFile(name, user, password);
    static int serial = 0;
    Database db(QStringLiteral("qvcreate%1").arg(++serial));
    db.setDatabaseName(name);
    db.setCredentials(user, password);
    db.open();
    createCompanySchema(db);
    db.close();
}

} // namespace qv
