// Every column the upgrade chain adds to the tables a company database starts with, whether a
// step adds it or one of the shared column-set routines, must have the type the schema gives it,
// and the chain must add no column the schema lacks. The tables start with no more than their key
// columns, their "floating" columns (which no step declares), the three columns the
// industry-council conversion of step 192 reads, the ID number that step 845 indexes and the
// deduction code that step 846 indexes.
#include "db/schema.h"
#include "db/upgradesteps.h"
#include "db/upgradefinish.h"
#include "support/fixtures.h"
#include "upgradecompare.h"

#include <gtest/gtest.h>

namespace {

using namespace upgradetest;

TEST(UpgradeColumns, EveryColumnTheChainAddsHasTheSchemaType)
{
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    qv::UpgradeState state;
    qvtest::TempDatabase old(QStringLiteral("bare"));
    // Kept: columns a conversion reads, the password columns our own step 837 widens, the ID
    // number of QVMASTER's index (845) and the code of QVYTDDEDN's (846).
    const QSet<QString> readByConversion{QStringLiteral("N2CONTACT"), QStringLiteral("N2ADDR1"), QStringLiteral("N2ADDR2"),
                                         QStringLiteral("C2PASSWORD"), QStringLiteral("C2SUPERPASS"), QStringLiteral("P7PWDA"),
                                         QStringLiteral("P7PWDB"), QStringLiteral("M1IDNO"), QStringLiteral("Y2DEDN")};
    for (const QString& name : qv::schema::tablesBeforeUpgrades()) {
        const qv::schema::TableDef& t = qv::schema::table(name);
        QSet<QString> leaveOut;
        for (const auto& c : t.cols())
            if (QLatin1String(c.type) != QLatin1String("floating") && !readByConversion.contains(QString::fromLatin1(c.name)))
                leaveOut.insert(QString::fromLatin1(c.name));
        createTableWithout(old.db(), t, leaveOut);
    }

    ASSERT_EQ(qv::checkDatabaseVersion(old.db(), state), qv::upgrade::kCurrentVersion);

    const Snapshot s = snapshot(old.db());
    QStringList faults;
    int added = 0;
    for (const QString& name : qv::schema::tablesBeforeUpgrades()) {
        const qv::schema::TableDef& t = qv::schema::table(name);
        for (auto it = s[name].columns.cbegin(); it != s[name].columns.cend(); ++it) {
            const qv::schema::Column* c = t.find(it.key());
            if (!c) {
                faults << QStringLiteral("%1.%2 (%3): added by the chain, not in the schema").arg(name, it.key(), it.value().type);
                continue;
            }
            if (c->keyPosition > 0 || QLatin1String(c->type) == QLatin1String("floating")) continue;
            ++added;
            if (qv::schema::sqlType(*c) != it.value().type)
                faults << QStringLiteral("%1.%2: chain %3, schema %4").arg(name, it.key(), it.value().type, qv::schema::sqlType(*c));
            if (c->notNull != it.value().notNull)
                faults << QStringLiteral("%1.%2: NOT NULL differs").arg(name, it.key());
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    // Most columns of the starting tables come from the chain (a few hundred from the routines alone).
    EXPECT_GT(added, 1000);
}

} // namespace
