// The whole upgrade chain, from a company database without a version record (version 0) to the
// current version, on one company database. Prints the time of the chain and of a database that is
// current already (the check that runs at every start).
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

// The columns the statements of the steps add, per table.
QHash<QString, QSet<QString>> columnsAddedBySteps()
{
    static const QRegularExpression add(QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(\\w+)\\s"),
                                        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QSet<QString>> out;
    auto scan = [&](const qv::upgrade::Action* a, int n) {
        for (int i = 0; i < n; ++i) {
            if (a[i].act != qv::upgrade::Act::Sql) continue;
            const auto m = add.match(QString::fromLatin1(a[i].text));
            if (m.hasMatch() && m.captured(2).compare(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive) != 0)
                out[m.captured(1).toUpper()].insert(m.captured(2).toUpper());
        }
    };
    scan(qv::upgrade::kStepsTo330, qv::upgrade::kStepsTo330Count);
    scan(qv::upgrade::kStepsFrom331, qv::upgrade::kStepsFrom331Count);
    return out;
}

// A company database as it was before the chain: the tables it has from its creation, without
// the columns the steps add, one company with a few employees, and no DBVER.
void makeVersionZero(qv::Database& db)
{
    const auto added = columnsAddedBySteps();
    for (const QString& name : qv::schema::tablesBeforeUpgrades()) {
        const qv::schema::TableDef& t = qv::schema::table(name);
        QStringList parts;
        for (const auto& c : t.cols())
            if (c.keyPosition > 0 || !added.value(name).contains(QString::fromLatin1(c.name)))
                parts << qv::schema::columnSql(c);
        const QStringList key = t.primaryKey();
        if (!key.isEmpty()) parts << QStringLiteral("PRIMARY KEY (") + key.join(QStringLiteral(", ")) + QLatin1Char(')');
        db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, parts.join(QStringLiteral(", "))));
        db.commit();
    }
    db.exec(QStringLiteral("INSERT INTO QVCOMPANY (C2COMP, C2NAME) VALUES ('ABC', 'Bench Company')"));
    for (int i = 1; i <= 200; ++i)
        db.exec(QStringLiteral("INSERT INTO QVMASTER (M1COMP, M1NUMBER, M1NAME) VALUES ('ABC', ?, ?)"),
                {QString::number(i).rightJustified(5, QLatin1Char('0')), QStringLiteral("Employee %1").arg(i)});
    db.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The chain's few messages (a table that exists already) are recorded, not shown.
    qv::setDialogs(std::make_unique<qv::ScriptedDialogs>());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vavarod.iru"));
    qv::Database::createDatabaseFile(file, qv::dbAdminUser(), qv::dbAdminPassword());
    qv::Database db(QStringLiteral("bench_upgrade"));
    db.setDatabaseName(file);
    db.open();
    makeVersionZero(db);

    qv::UpgradeState state;
    QElapsedTimer t;
    t.start();
    const int version = qv::checkDatabaseVersion(db, state);
    const double chainMs = double(t.nsecsElapsed()) / 1e6;

    t.restart();
    const int again = qv::checkDatabaseVersion(db, state);
    const double currentMs = double(t.nsecsElapsed()) / 1e6;

    std::printf("upgrade chain 0 -> %d: %.1f s\n", version, chainMs / 1000.0);
    std::printf("version check of a current database (%d): %.1f ms\n", again, currentMs);
    return version == qv::upgrade::kCurrentVersion ? 0 : 1;
}
