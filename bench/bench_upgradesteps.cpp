// The upgrade chain in two stretches, on a company database with the layout it had before the
// chain (the first tables without any column that a step adds, a company and its employees, 200 without an argument):
// from version 0 to 330, then from 331 to the current version; then the version check of the now
// current database, which runs at every start. Prints the time of each.
//   bench_upgradesteps [employees]
#include "db/database.h"
#include "db/qvdbver.h"
#include "db/schema.h"
#include "db/upgradefinish.h"
#include "db/upgradesteps.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Gathers the SQL of the column sets and both step lists, then takes table and column names out of
// each ALTER TABLE ... ADD. Names are stored in upper case, because the lookup in makeOldLayout is
// case-sensitive.
QHash<QString, QSet<QString>> columnsTheChainAdds()
{
    // Blanks before ALTER are accepted. "alter table t add c integer" captures t and c.
    static const QRegularExpression add(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(\\w+)\\s"),
                                        QRegularExpression::CaseInsensitiveOption);
    QStringList statements = qv::upgrade::columnSetStatements();
    for (int i = 0; i < qv::upgrade::kStepsTo330Count; ++i)
        if (qv::upgrade::kStepsTo330[i].act == qv::upgrade::Act::Sql) statements << QString::fromLatin1(qv::upgrade::kStepsTo330[i].text);
    for (int i = 0; i < qv::upgrade::kStepsFrom331Count; ++i)
        if (qv::upgrade::kStepsFrom331[i].act == qv::upgrade::Act::Sql)
            statements << QString::fromLatin1(qv::upgrade::kStepsFrom331[i].text);
    QHash<QString, QSet<QString>> out;
    for (const QString& st : statements) {
        const auto m = add.match(st);
        // ADD CONSTRAINT fits the pattern as well, with the keyword captured in place of a column
        // name, so it is left out.
        if (m.hasMatch() && m.captured(2).compare(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive) != 0)
            out[m.captured(1).toUpper()].insert(m.captured(2).toUpper());
    }
    return out;
}

void makeOldLayout(qv::Database& db, int employees)
{
    const auto added = columnsTheChainAdds();
    for (const QString& name : qv::schema::tablesBeforeUpgrades()) {
        const qv::schema::TableDef& t = qv::schema::table(name);
        QStringList parts;
        // A key column stays even if a step adds it, because the PRIMARY KEY clause below names
        // it. A table that no step extends gets an empty set and keeps all its columns.
        for (const auto& c : t.cols())
            if (c.keyPosition > 0 || !added.value(name).contains(QString::fromLatin1(c.name))) parts << qv::schema::columnSql(c);
        parts << QStringLiteral("PRIMARY KEY (") + t.primaryKey().join(QStringLiteral(", ")) + QLatin1Char(')');
        db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, parts.join(QStringLiteral(", "))));
    }
    db.commit();
    db.exec(QStringLiteral("INSERT INTO QVCOMPANY (C2COMP, C2NAME) VALUES ('ABC', 'Bench Company')"));
    // Numbers are padded to five digits, so employee 7 is 00007.
    for (int i = 1; i <= employees; ++i)
        db.exec(QStringLiteral("INSERT INTO QVMASTER (M1COMP, M1NUMBER, M1NAME) VALUES ('ABC', ?, ?)"),
                {QString::number(i).rightJustified(5, QLatin1Char('0')), QStringLiteral("Employee %1").arg(i)});
    db.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Set before the chain starts, so that its messages do not wait for a user.
    qv::setDialogs(std::make_unique<qv::ScriptedDialogs>());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vavarod.iru"));
    qv::Database::createDatabaseFile(file, qv::dbAdminUser(), qv::dbAdminPassword());
    qv::Database db(QStringLiteral("bench_upgradesteps"));
    db.setDatabaseName(file);
    db.open();
    // Text that is no number converts to 0 and is raised to 1, so there is at least one employee.
    makeOldLayout(db, argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 200);

    qv::UpgradeState state;
    qv::Tqvdbversion v(db, state);
    QElapsedTimer t;
    t.start();
    v.CreateVersionTable();
    // Limits the first stretch: UpdateDatabase starts at step 1 and is to end at 330.
    v.setLastStep(330);
    v.UpdateDatabase(1);
    // The version is read back from the database, so a stretch that ended early shows in the
    // output and in the exit code.
    const int first = v.ReadVersion();
    const double firstMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    v.setLastStep(qv::upgrade::kCurrentVersion);
    // Continues after the version actually reached, normally with 331.
    v.UpdateDatabase(first + 1);
    const int last = v.ReadVersion();
    const double restMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    // Uses the same database and state; with nothing left to upgrade, it should return the version
    // just read.
    const int again = qv::checkDatabaseVersion(db, state);
    const double currentMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("upgrade chain 0 -> %d: %.1f s\n", first, firstMs / 1000.0);
    std::printf("upgrade chain %d -> %d: %.1f s\n", first + 1, last, restMs / 1000.0);
    std::printf("upgrade chain 0 -> %d in all: %.1f s\n", last, (firstMs + restMs) / 1000.0);
    std::printf("version check of a current database (%d): %.1f ms\n", again, currentMs);
    // Succeeds only if the first stretch ended exactly at 330, the second at the current version,
    // and the check agrees.
    return first == 330 && last == qv::upgrade::kCurrentVersion && again == last ? 0 : 1;
}
